#pragma once
// The match's part of the gameplay scenes (the manager with the cameras it
// watches, the score labels, the game-over panel, the music's gameplay
// states) and the run-long music manager.
#include <memory>

namespace engine {
class Material;
class World;
}  // namespace engine

namespace content {

struct GameplayScene;

// Adds the manager, the score board, the game-over panel and the shared
// accent material's colour to a gameplay scene being built.
void BuildMatchPart(GameplayScene& scene);
// Makes the music manager that plays for the whole run; the first one made
// stays, so every scene may call it.
void AddMusicManager(engine::World& world);
// The level's accent, shared by every scene of the run: the pure-red parts of
// whatever wears it (the characters' crests, the world's accents) take each
// match's random colour.
std::shared_ptr<engine::Material> AccentMaterial();

}  // namespace content
