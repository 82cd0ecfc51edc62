#include "game/results/TimelineUITransition.h"

#include "engine/core/BuiltIn.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// Makes the cover a pointer target for as long as it lives: a fade holds one
// from its start until the screen is uncovered (or the fade is cut short), so
// nothing under the cover is pressed while the screen changes.
class CoverTakesPointer {
 public:
  explicit CoverTakesPointer(Ref<Image> cover) : cover_(cover) {
    if (Image* image = cover_.Get()) image->raycastTarget = true;
  }
  ~CoverTakesPointer() {
    if (Image* image = cover_.Get()) image->raycastTarget = false;
  }
  CoverTakesPointer(const CoverTakesPointer&) = delete;
  CoverTakesPointer& operator=(const CoverTakesPointer&) = delete;

 private:
  Ref<Image> cover_;
};

}  // namespace

Ref<TimelineUITransition> TimelineUITransition::instance;

TimelineUITransition* TimelineUITransition::Instance() {
  return InstanceFromResource(instance, "TimelineUITransition");
}

void TimelineUITransition::OnCreate() {
  GetWorld().DontDestroyOnLoad(Object());
  director = Object().GetComponent<TimelineSequencer>();
}

void TimelineUITransition::OnDestroy() {
  // A world's last transition must not be found by the next world.
  if (instance.Get() == this) instance.Reset();
}

bool TimelineUITransition::IsFading() const { return GetWorld().Routines().IsRunning(fade_); }

void TimelineUITransition::FadeStart(Gradient inGradient, Gradient outGradient, float speed, Callback<> action) {
  if (IsFading()) {
    Log::Debug("A screen fade was asked for while one runs; it is ignored");
    return;
  }
  fadeInGradient = std::move(inGradient);
  fadeOutGradient = std::move(outGradient);
  fade_ = StartRoutine(FadeStart(speed, std::move(action)));
}

Routine TimelineUITransition::FadeStart(float speed, Callback<> action) {
  const CoverTakesPointer block(backgroundImage);
  onFadeInEndAction = std::move(action);
  Play(fadeOut, speed);
  while (TimelineSequencer* d = Covering()) {
    SetCover(fadeInGradient, d->Time(), d->Duration());
    co_await NextFrame();
  }
  // Each half ends on its gradient's last colour, however long the frame
  // that ended it was (a slow first frame jumps the timeline past its end).
  SetCover(fadeInGradient, 1.0, 1.0);
  onFadeInEndAction();
  co_await EndOfFrame();
  Play(fadeIn, speed);
  while (TimelineSequencer* d = Covering()) {
    SetCover(fadeOutGradient, d->Time(), d->Duration());
    co_await NextFrame();
  }
  SetCover(fadeOutGradient, 1.0, 1.0);
}

void TimelineUITransition::Play(const TimelineAsset* timeline, float speed) {
  TimelineSequencer* d = director.Get();
  if (!d || !timeline) return;
  d->Play(*timeline);
  d->SetRootSpeed(speed);
}

TimelineSequencer* TimelineUITransition::Covering() const {
  // A sequencer that stopped playing (or went) ends the half instead of holding it for ever.
  TimelineSequencer* d = director.Get();
  return d && d->IsPlaying() && d->Time() < d->Duration() ? d : nullptr;
}

void TimelineUITransition::SetCover(const Gradient& gradient, double time, double duration) {
  if (Image* cover = backgroundImage.Get()) cover->color = gradient.Evaluate(static_cast<float>(time / duration));
}
