#pragma once
// An effect catalogue: the effects a pickup can show, in order; a pickup's
// index points into it. Shared by every pickup of a mode and never changed at
// run time. An index outside the list reads as nothing (a null copy, no icon,
// an empty name).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "game/powerups/EffectBehavior.h"

namespace Velloran {

class EffectBehaviorList : public engine::Asset {
 public:
  using Effects = std::vector<std::shared_ptr<const EffectBehavior>>;

  explicit EffectBehaviorList(std::string listName = "EffectBehaviorList", Effects effects = {})
      : engine::Asset(std::move(listName)), effectBehaviors(std::move(effects)) {}

  Effects effectBehaviors;

  // A new copy of the effect at `index`, named after it with "(Clone)".
  std::unique_ptr<EffectBehavior> GetEffectBehaviorInstance(int index) const;
  std::shared_ptr<const engine::Sprite> GetEffectSprite(int index) const;
  std::vector<std::string> GetBehaviorNames() const;
  std::string GetNameByIndex(int index) const;
  const Effects& GetEffectList() const { return effectBehaviors; }
  int Count() const { return static_cast<int>(effectBehaviors.size()); }

 private:
  const EffectBehavior* At(int index) const;
};

}  // namespace Velloran
