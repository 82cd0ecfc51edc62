#include "game/world/DeepWaterSplash.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"

namespace Velloran {

void DeepWaterSplash::OnTriggerEntry(engine::Collider& other) {
  if (other.Object().CompareTag("Player") && splashSfx.IsValid()) splashSfx.Post(Object());
}

}  // namespace Velloran
