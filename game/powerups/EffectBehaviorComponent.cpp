#include "game/powerups/EffectBehaviorComponent.h"

namespace Velloran {

void EffectBehaviorComponent::SetBehavior(std::unique_ptr<EffectBehavior> copy) {
  if (behavior) behavior->OnDestroy();  // a replaced copy ends as if its holder went
  behavior = std::move(copy);
  if (behavior) behavior->OnInit(*this);
}

void EffectBehaviorComponent::OnDestroy() {
  // Taken out first, so the copy's end cannot reach itself through this holder.
  std::unique_ptr<EffectBehavior> ending = std::move(behavior);
  if (ending) ending->OnDestroy();
}

}  // namespace Velloran
