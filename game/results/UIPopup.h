#pragma once
// Shows and hides a panel by playing one of two timelines on the panel's own
// sequencer, and calls back one full timeline duration of game time later,
// whatever the speed (the motion itself ends sooner at a speed above 1).
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/timeline/Timeline.h"

class UIPopup : public engine::Component {
 public:
  const engine::TimelineAsset* showBehavior = nullptr;
  const engine::TimelineAsset* hideBehavior = nullptr;

  // Runs onStart at once, then plays the show timeline; onCompleted comes after its duration.
  void Show(engine::Callback<> onStart = {}, engine::Callback<> onCompleted = {}, float speed = 1.5f);
  void Hide(engine::Callback<> onStart = {}, engine::Callback<> onCompleted = {}, float speed = 1.5f);

 protected:
  void OnCreate() override;

 private:
  engine::Routine PlayDirector(const engine::TimelineAsset* timeline, float speed, engine::Callback<> onCompleteAction);

  engine::Ref<engine::TimelineSequencer> director;
};
