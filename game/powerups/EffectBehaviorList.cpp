/*
 * Reads the catalogue by index, with the single-item lookups going through At, so a bad index and
 * an empty slot both come back as nothing.
 */
#include "game/powerups/EffectBehaviorList.h"

namespace Velloran {

// The pointer is borrowed from the catalogue's shared entry; callers do not own it.
const EffectBehavior* EffectBehaviorList::At(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return effectBehaviors[static_cast<std::size_t>(index)].get();
}

std::unique_ptr<EffectBehavior> EffectBehaviorList::GetEffectBehaviorInstance(int index) const {
  const EffectBehavior* effect = At(index);
  return effect ? effect->Clone() : nullptr;
}

std::shared_ptr<const engine::Sprite> EffectBehaviorList::GetEffectSprite(int index) const {
  const EffectBehavior* effect = At(index);
  return effect ? effect->effectIcon : nullptr;
}

std::vector<std::string> EffectBehaviorList::GetBehaviorNames() const {
  std::vector<std::string> names;
  names.reserve(effectBehaviors.size());
  // An empty slot still adds an empty name, so that position i in the result matches index i in
  // the catalogue.
  for (const auto& effect : effectBehaviors) names.push_back(effect ? effect->name : std::string());
  return names;
}

std::string EffectBehaviorList::GetNameByIndex(int index) const {
  const EffectBehavior* effect = At(index);
  return effect ? effect->name : std::string();
}

}  // namespace Velloran
