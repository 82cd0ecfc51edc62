#pragma once
// The screen-wide fade that covers every scene change. One lives for the whole
// run: made on first use from the built-in resource "TimelineUITransition"
// and kept across scene loads. A fade covers the screen (the first timeline,
// coloured by fadeInGradient), runs its callback while covered, then uncovers
// it (the second timeline, coloured by fadeOutGradient). The timelines must
// hold their last frame and run on real time. While a fade runs the cover
// takes every press, so nothing under it is pressed while the screen changes.
//
// A fade asked for while one runs is ignored: the running one keeps its
// gradients and its callback.
#include "engine/core/Component.h"
#include "engine/core/Curve.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/timeline/Timeline.h"
#include "engine/ui/Image.h"

class TimelineUITransition : public engine::Component {
 public:
  // The live transition, made from the built-in resource when there is none
  // (nullptr, with a warning, if the resource is missing).
  static TimelineUITransition* Instance();

  const engine::TimelineAsset* fadeIn = nullptr;   // the second half, uncovering
  const engine::TimelineAsset* fadeOut = nullptr;  // the first half, covering
  engine::Gradient fadeInGradient;                 // colours the first half
  engine::Gradient fadeOutGradient;                // colours the second half
  engine::Ref<engine::Image> backgroundImage;

  void FadeStart(engine::Gradient fadeInGradient, engine::Gradient fadeOutGradient, float speed = 1.0f,
                 engine::Callback<> action = {});
  bool IsFading() const;

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  engine::Routine FadeStart(float speed, engine::Callback<> action);
  void Play(const engine::TimelineAsset* timeline, float speed);
  // The sequencer while its timeline is still short of its end, else nullptr.
  engine::TimelineSequencer* Covering() const;
  void SetCover(const engine::Gradient& gradient, double time, double duration);

  static engine::Ref<TimelineUITransition> instance;
  engine::Ref<engine::TimelineSequencer> director;
  engine::Callback<> onFadeInEndAction;
  engine::RoutineId fade_;
};
