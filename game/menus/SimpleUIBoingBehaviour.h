#pragma once
// A short springy pulse of a UI element's scale along a curve, on real time,
// so it plays while the game is paused too. The pulse runs as an async frame
// loop, on to its end whatever becomes of this component; it stops early only
// if the element itself goes.
#include "engine/core/Component.h"
#include "engine/core/Curve.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/ui/RectTransform.h"

class SimpleUIBoingBehaviour : public engine::Component {
 public:
  engine::Vec3 axisToUse{1.0f, 1.0f, 1.0f};
  engine::Curve boingBehavior;

  void PlayBehaviour(float duration);
  // As above; `action` runs once, on the first pass past actionShotNormalizedTime.
  void PlayBehaviour(float duration, engine::Callback<> action, float actionShotNormalizedTime);

 protected:
  void OnCreate() override;

 private:
  static engine::Routine Pulse(engine::Ref<engine::RectTransform> rect, engine::Vec3 axis, engine::Curve curve,
                               float duration, engine::Callback<> action, float actionShotNormalizedTime);

  engine::Ref<engine::RectTransform> rectTransform;
};
