#pragma once
// A small scene to try the engine's pieces together: a few lanes of cells, a
// tree, a hopping character under a following camera, and one label.
namespace engine {
class World;
}

namespace content {
// Registers the scene "Playground".
void RegisterPlayground(engine::World& world);
}  // namespace content
