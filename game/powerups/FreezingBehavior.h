#pragma once
// Holds the picker in place: its move input no longer hops, its animation
// stands still and a frost object sits on it, until its player has given the
// move input `interactionAmount` times (any direction). Moves made by other
// effects still carry it. If the character dies frozen, the end only lets go
// of the move action.
#include "engine/animation/Animator.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Template.h"
#include "engine/input/InputAction.h"
#include "game/match/PlayerMovement.h"
#include "game/powerups/EffectBehavior.h"
#include "game/powerups/EffectBehaviorComponent.h"

namespace Velloran {

class FreezingBehavior : public EffectBehavior {
 public:
  explicit FreezingBehavior(std::string assetName = "FreezingBehavior") : EffectBehavior(std::move(assetName)) {}
  // A copy takes the authored settings only.
  FreezingBehavior(const FreezingBehavior& other)
      : EffectBehavior(other), interactionAmount(other.interactionAmount), effect(other.effect) {}

  // Number of times you have to use an input for the effect to be removed.
  int interactionAmount = 5;
  const engine::Template* effect = nullptr;  // shown on the frozen character

  void OnInit(EffectBehaviorComponent& holder) override;
  void OnDestroy() override;
  std::unique_ptr<EffectBehavior> Clone() const override { return CloneOf(*this); }

  void OnPerformedAction(const engine::InputContext& context);
  int Counter() const { return counter; }

 private:
  engine::Ref<EffectBehaviorComponent> behaviorComponent;
  engine::Ref<PlayerMovement> playerMovement;
  engine::Ref<engine::SceneObject> character;
  engine::InputAction* inputRef = nullptr;  // owned by the input system, outlives every scene
  engine::ListenerId inputListener = 0;
  engine::Ref<engine::Animator> anim;
  float originalAnimSpeed = 1.0f;
  int counter = 0;
  engine::Ref<engine::SceneObject> goEffect;
};

}  // namespace Velloran
