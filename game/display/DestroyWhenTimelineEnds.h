#pragma once
// Removes its scene object once the timeline on it stops, whether it reached
// its end or was stopped by hand.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/timeline/TimelineSequencer.h"

class DestroyWhenTimelineEnds : public engine::Component {
 public:
  float directorSpeed = 1.0f;

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  void OnDirectorStop(engine::TimelineSequencer& stopped);

  engine::Ref<engine::TimelineSequencer> director;
  engine::ListenerId listener = 0;
};
