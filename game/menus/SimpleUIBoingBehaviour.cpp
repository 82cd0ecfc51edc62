/*
 * Both PlayBehaviour overloads end in Pulse, which the world runs rather than this component.
 * Pulse is static and takes its arguments by value, so the loop reads nothing from the component
 * after the start.
 */
#include "game/menus/SimpleUIBoingBehaviour.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

using namespace engine;

void SimpleUIBoingBehaviour::OnCreate() { rectTransform = Object().GetComponent<RectTransform>(); }

void SimpleUIBoingBehaviour::PlayBehaviour(float duration) { PlayBehaviour(duration, {}, 0.0f); }

void SimpleUIBoingBehaviour::PlayBehaviour(float duration, Callback<> action, float actionShotNormalizedTime) {
  GetWorld().StartLoop(
      Pulse(rectTransform, axisToUse, boingBehavior, duration, std::move(action), actionShotNormalizedTime));
}

Routine SimpleUIBoingBehaviour::Pulse(Ref<RectTransform> rect, Vec3 axis, Curve curve, float duration,
                                      Callback<> action, float actionShotNormalizedTime) {
  auto gone = [&rect] { return !rect || rect->IsDestroyed(); };
  const double end = Time::RealNow() + duration;
  bool actionDone = false;
  while (Time::RealNow() < end) {
    if (gone()) co_return;
    // With a duration of 0.5 and 0.2 seconds left, t is 0.3 / 0.5 = 0.6. A zero duration never
    // enters the loop, so nothing divides by it.
    const float t = static_cast<float>((duration - (end - Time::RealNow())) / duration);
    if (!actionDone && t > actionShotNormalizedTime && action) {
      actionDone = true;
      action();
      // The action itself may have destroyed the element.
      if (gone()) co_return;
    }
    rect->GetTransform().SetLocalScale(axis * curve.Evaluate(t));
    co_await NextFrame();
  }
  if (!gone()) rect->GetTransform().SetLocalScale(axis * curve.Evaluate(1.0f));
}
