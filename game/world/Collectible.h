#pragma once
// What the pickup spawner knows of a pickup: that it says when it has been
// collected, so the spawner can take it back to its pool. BuffPickup is one.
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Velloran {

class Collectible : public engine::Component {
 public:
  // Raised with the pickup's own object after a successful pickup.
  engine::Event<engine::SceneObject&> onPickup;
};

}  // namespace Velloran
