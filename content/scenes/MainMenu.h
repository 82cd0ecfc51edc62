#pragma once
// The "MainMenu" scene: the game's first scene (build index 0).
namespace engine {
class World;
}

namespace content {
void RegisterMainMenu(engine::World& world);
}
