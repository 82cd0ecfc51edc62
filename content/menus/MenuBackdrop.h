#pragma once
// The world behind the main menu: a few lanes of grass, road, water and rails
// with trees, a car and a log, and the two players' characters waiting on
// the grass, under the game's own camera angle and sun. Everything but the
// sun stands under the returned object, which the attract play puts aside.
namespace engine {
class World;
class SceneObject;
}  // namespace engine

namespace content::menus {
engine::SceneObject& BuildMenuBackdrop(engine::World& world);
}
