#pragma once
// The endless world of a gameplay scene: the terrain generator with its lane
// template and tile looks, the spawner manager with "CarPool", "GrassPool"
// and "WaterPool", the pickup spawner and the lava. Called from a scene's build.
namespace engine {
class World;
struct Template;
}  // namespace engine

namespace content {

struct WorldSetup {
  const engine::Template* pickupTemplate = nullptr;  // null: no pickups
};

void BuildWorld(engine::World& world, const WorldSetup& setup);

}  // namespace content
