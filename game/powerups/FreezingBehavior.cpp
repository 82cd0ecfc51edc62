/*
 * Freezes a character by taking its movement off the move action and listening to that same action
 * to count the player's way out. OnInit saves what it changes, OnPerformedAction counts down and
 * destroys the holder, and the holder's end calls OnDestroy, which puts the saved state back.
 */
#include "game/powerups/FreezingBehavior.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace Velloran {

void FreezingBehavior::OnInit(EffectBehaviorComponent& holder) {
  engine::SceneObject& picker = holder.Object();
  effectSfx.Post(picker);
  behaviorComponent = holder;
  character = picker;
  playerMovement = picker.GetComponent<PlayerMovement>();
  if (playerMovement) {
    playerMovement->UnsubscribeToAction();
    inputRef = playerMovement->MoveAction();
  } else {
    engine::Log::Warning("A freeze on \"" + picker.name + "\", which has no PlayerMovement");
  }
  counter = interactionAmount;
  if (inputRef) {
    inputListener = inputRef->performed.Join([this](const engine::InputContext& c) { OnPerformedAction(c); });
  }
  anim = picker.GetComponent<engine::Animator>();
  if (anim) {
    // The speed is saved before it is zeroed, as OnDestroy restores this value and not a fixed 1.
    originalAnimSpeed = anim->speed;
    anim->speed = 0.0f;
  }
  if (effect) goEffect = picker.GetWorld().Instantiate(*effect, &picker.transform);
}

void FreezingBehavior::OnPerformedAction(const engine::InputContext& context) {
  if (!context.Performed()) return;
  engine::Log::Info(std::to_string(counter));
  // With interactionAmount at 5 the counter goes 4, 3, 2, 1, 0, and the fifth input ends the
  // freeze.
  if (--counter <= 0) {
    // Carried out at the end of the frame; inputs until then keep counting, to no effect.
    if (EffectBehaviorComponent* holder = behaviorComponent.Get()) holder->GetWorld().Destroy(*holder);
  }
}

void FreezingBehavior::OnDestroy() {
  // This comes before the early return below: the callback captures this copy, while the action
  // outlives it, so it must be released even when the character has died.
  if (inputRef) inputRef->performed.Leave(inputListener);
  inputListener = 0;
  // A character that died frozen is left as it is.
  engine::SceneObject* frozen = character.Get();
  if (!frozen || frozen->IsDestroyed()) return;
  if (PlayerMovement* movement = playerMovement.Get(); movement && !movement->IsDestroyed()) {
    movement->SubscribeToAction();
  }
  if (anim) anim->speed = originalAnimSpeed;
  if (engine::SceneObject* frost = goEffect.Get()) frost->GetWorld().Destroy(*frost);
}

}  // namespace Velloran
