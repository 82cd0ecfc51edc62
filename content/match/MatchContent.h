#pragma once
// The match's part of the gameplay scenes (the manager with the cameras it
// watches, the score labels, the game-over panel, the music's gameplay
// states) and the run-long music manager.
namespace engine {
class World;
}

namespace content {

struct GameplayScene;

// Adds the manager, the score board, the game-over panel and the shared
// accent material's colour to a gameplay scene being built.
void BuildMatchPart(GameplayScene& scene);
// Makes the music manager that plays for the whole run; the first one made
// stays, so every scene may call it.
void AddMusicManager(engine::World& world);

}  // namespace content
