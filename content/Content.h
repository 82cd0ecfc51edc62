#pragma once
// The authored game: registers its scenes and built-in resources with a world.
namespace engine {
class World;
}

namespace content {
void RegisterAll(engine::World& world);
}
