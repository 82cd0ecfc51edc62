/*
 * Switches on the world's slow motion and exempts the picker from it, then leaves the undoing of
 * both to a countdown loop run by the world. The loop takes its duration and handles as arguments
 * because it can outlive this effect, and it looks each handle up again at the end.
 */
#include "game/powerups/SlowMotionBehavior.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/results/GameTimeScale.h"

namespace Velloran {

void SlowMotionBehavior::OnInit(EffectBehaviorComponent& holder) {
  effectSfx.Post(holder.Object());
  GameTimeScale::StartSlowMotion();
  behaviorComponent = holder;
  playerMovement = holder.Object().GetComponent<PlayerMovement>();
  if (playerMovement) {
    playerMovement->SetSlowMotion(true);
  } else {
    engine::Log::Warning("A slow motion on \"" + holder.Object().name + "\", which has no PlayerMovement");
  }
  holder.GetWorld().StartLoop(StartCountdown(effectDuration, playerMovement, behaviorComponent));
}

engine::Routine SlowMotionBehavior::StartCountdown(float duration, engine::Ref<PlayerMovement> movement,
                                                   engine::Ref<EffectBehaviorComponent> holder) {
  for (float lerp = 0.0f; lerp < duration;) {
    // Unscaled time keeps the length real: at scale 0.1, a duration of 5 ends after about 5
    // seconds, not 50.
    lerp += engine::Time::UnscaledDeltaTime();
    co_await engine::NextFrame();
  }
  GameTimeScale::EndSlowMotion();
  if (PlayerMovement* m = movement.Get(); m && !m->IsDestroyed()) m->SetSlowMotion(false);
  if (EffectBehaviorComponent* h = holder.Get()) h->GetWorld().Destroy(*h);
}

}  // namespace Velloran
