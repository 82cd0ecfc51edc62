#pragma once
// The world behind the main menu: a few lanes of grass, road, water and rails
// with trees, a car and a log, and the two players' characters waiting on
// the grass, under the game's own camera angle and sun.
namespace engine {
class World;
}

namespace content::menus {
void BuildMenuBackdrop(engine::World& world);
}
