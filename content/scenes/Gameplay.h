#pragma once
// The two gameplay scenes, "Gameplay-Single" (build index 1) and
// "Gameplay-Multi" (build index 2): the endless world, the characters, their views,
// the sun and a canvas. Other parts of the game (the match, the pause panel)
// add themselves through AddGameplayPart instead of editing this builder.
#include <vector>

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace content {

// What a part is handed while the scene is being built: the characters and
// their cameras, by player (index 0 is player 1), and the screen-space canvas.
struct GameplayScene {
  engine::World& world;
  int players;
  std::vector<engine::SceneObject*> characters;
  std::vector<engine::SceneObject*> cameras;
  engine::SceneObject* canvas;
};

using GameplayPart = void (*)(GameplayScene&);

// Parts run in the order they were added, after the scene's own build and
// before any creation moment. Adding a part already in the list does nothing,
// so registering the content again (a new world) does not run it twice.
void AddGameplayPart(GameplayPart part);

void RegisterGameplay(engine::World& world);

}  // namespace content
