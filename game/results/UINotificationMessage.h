#pragma once
// One toast: a label that slides in from the left of its container while it
// fades in, stays, and slides out to the right while it fades out, on real time.
// Each frame the anchors move a curve-shaped fraction of the remaining way.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Curve.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/ui/Ui.h"
#include "game/results/Anchor.h"

class UINotificationMessage : public engine::Component {
 public:
  engine::Curve fadeInBehavior = engine::Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  engine::Curve fadeOutBehavior = engine::Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  Anchor startAnchor{{-1.0f, 0.0f}, {0.0f, 1.0f}};
  Anchor middleAnchor{{0.0f, 0.0f}, {1.0f, 1.0f}};
  Anchor endAnchor{{1.0f, 0.0f}, {2.0f, 1.0f}};
  engine::Ref<engine::TextLabel> textMesh;

  // In: a quarter of `duration`; shown: half; out: a quarter. Then endAction,
  // which also runs (at once) if the message is destroyed meanwhile.
  engine::Routine ShowNotification(std::string message, engine::Callback<> endAction, float duration);

 protected:
  void OnCreate() override;

 private:
  engine::Routine LerpRoutine(Anchor anchor, const engine::Curve& behavior, float toAlpha, float duration);

  engine::Ref<engine::RectTransform> rectTransform;
  engine::Ref<engine::CanvasGroup> canvasGroup;
};
