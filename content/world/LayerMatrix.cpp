/*
 * Sets which physics layers collide: a pair meets only if at least one side is Characters.
 */
#include "content/world/LayerMatrix.h"

#include "engine/physics/Physics.h"
#include "game/world/Playfield.h"

namespace content {

void ApplyLayerMatrix() {
  namespace L = Playfield::Layer;
  constexpr int kLayers[] = {L::Cells, L::Obstacles, L::Characters, L::Vehicles, L::Pickups};
  for (int a : kLayers) {
    for (int b : kLayers) {
      const bool meets = a == L::Characters || b == L::Characters;
      // Vehicles and Pickups ignore each other; two Characters still collide.
      engine::Physics::IgnoreLayerCollision(a, b, !meets);
    }
  }
}

}  // namespace content
