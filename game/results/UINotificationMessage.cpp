/*
 * Takes one toast from its start anchor to the middle, holds it there, moves it on to the end
 * anchor and puts it back at the start. ShowNotification sets the order and runs LerpRoutine for
 * both moves, asking after each wait whether the message still exists. endAction comes last on
 * every path, because the pool counts on it.
 */
#include "game/results/UINotificationMessage.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

using namespace engine;

void UINotificationMessage::OnCreate() {
  if (TextLabel* label = textMesh.Get()) {
    rectTransform = label->GetRectTransform();
    label->SetText("");
  }
  if (RectTransform* r = rectTransform.Get()) r->SetAnchors(startAnchor.minAnchor, startAnchor.maxAnchor);
  canvasGroup = Object().GetComponent<CanvasGroup>();
}

Routine UINotificationMessage::ShowNotification(std::string message, Callback<> endAction, float duration) {
  // This routine belongs to the manager: the message may go while it waits.
  // The toast then ends at once, and endAction still runs, for the manager's
  // pool to forget the message instead of waiting for it for ever.
  const Ref<UINotificationMessage> self = this;
  auto gone = [&self] { return !self || self->IsDestroyed(); };
  // For 2 seconds: 0.5 in, 1 shown, 0.5 out.
  const float t1 = 0.25f * duration;
  const float t2 = 0.5f * duration;
  GetTransform().SetAsFirstSibling();
  if (TextLabel* label = textMesh.Get()) label->SetText(message);
  co_await StartRoutine(LerpRoutine(middleAnchor, fadeInBehavior, 1.0f, t1));
  if (!gone()) co_await WaitRealSeconds(t2);
  if (!gone()) co_await StartRoutine(LerpRoutine(endAnchor, fadeOutBehavior, 0.0f, t1));
  if (!gone()) {
    // The pool hands the message out again, and the next toast must begin its slide from here.
    if (RectTransform* r = rectTransform.Get()) r->SetAnchors(startAnchor.minAnchor, startAnchor.maxAnchor);
  }
  endAction();
}

Routine UINotificationMessage::LerpRoutine(Anchor anchor, const Curve& behavior, float toAlpha, float duration) {
  float lerp = 0.0f;
  const float oa = canvasGroup ? canvasGroup->alpha : 1.0f;
  while (lerp < duration) {
    lerp += Time::UnscaledDeltaTime();
    const float k = behavior.Evaluate(Clamp01(lerp / duration));
    if (RectTransform* r = rectTransform.Get()) {
      // Starts from the current anchor, not the first one, so the steps compound: from -1 towards
      // 0, a k of 0.25 and then 0.5 gives -0.75 and then -0.375. The alpha below is worked out
      // from its first value instead.
      r->anchorMin += (anchor.minAnchor - r->anchorMin) * k;
      r->anchorMax += (anchor.maxAnchor - r->anchorMax) * k;
    }
    if (CanvasGroup* g = canvasGroup.Get()) g->alpha = oa + (toAlpha - oa) * Clamp01(k);
    co_await NextFrame();
  }
  // Lands exactly on the target, whatever the curve ends at; a duration of 0 skips the loop and
  // jumps here.
  if (RectTransform* r = rectTransform.Get()) r->SetAnchors(anchor.minAnchor, anchor.maxAnchor);
  if (CanvasGroup* g = canvasGroup.Get()) g->alpha = toAlpha;
}
