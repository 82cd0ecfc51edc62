#pragma once
// Groups a UI subtree: its alpha multiplies down the tree, and it can make
// the subtree ignore the pointer (events pass through to what lies behind) or
// stop its controls from reacting.
#include "engine/core/Component.h"

namespace engine {

class CanvasGroup final : public Component {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
};

// The product of the alphas of every enabled group on the object and above it.
float EffectiveGroupAlpha(const SceneObject& object);
// False if any enabled group on the object or above it stops the pointer.
bool GroupsBlockRaycasts(const SceneObject& object);
// False if any enabled group on the object or above it is not interactable.
bool GroupsAllowInteraction(const SceneObject& object);

}  // namespace engine
