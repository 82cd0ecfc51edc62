#pragma once
// The effect holder: added to a character when it takes a pickup, it owns the
// effect copy that acts on that character. Writing Behavior starts the effect;
// the effect ends itself by destroying its holder, and destroying the holder
// (also with the character) ends the effect through the copy's OnDestroy.
#include <memory>

#include "engine/core/Component.h"
#include "game/powerups/EffectBehavior.h"

namespace Velloran {

class EffectBehaviorComponent : public engine::Component {
 public:
  EffectBehavior* Behavior() const { return behavior.get(); }
  // Stores the copy and at once calls its OnInit with this holder.
  void SetBehavior(std::unique_ptr<EffectBehavior> copy);

 protected:
  void OnDestroy() override;

 private:
  std::unique_ptr<EffectBehavior> behavior;
};

}  // namespace Velloran
