/*
 * Plays a panel's show or hide timeline on the sequencer beside it. Both calls run onStart first
 * and then hand over to PlayDirector, which calls back after the wait.
 */
#include "game/results/UIPopup.h"

#include "engine/core/SceneObject.h"

using namespace engine;

void UIPopup::OnCreate() { director = Object().GetComponent<TimelineSequencer>(); }

void UIPopup::Show(Callback<> onStart, Callback<> onCompleted, float speed) {
  onStart();
  StartRoutine(PlayDirector(showBehavior, speed, std::move(onCompleted)));
}

void UIPopup::Hide(Callback<> onStart, Callback<> onCompleted, float speed) {
  onStart();
  StartRoutine(PlayDirector(hideBehavior, speed, std::move(onCompleted)));
}

Routine UIPopup::PlayDirector(const TimelineAsset* timeline, float speed, Callback<> onCompleteAction) {
  double wait = 0.0;
  if (TimelineSequencer* d = director.Get()) {
    d->RebindOutputs();
    d->RebuildGraph();
    d->SetRootSpeed(speed);
    if (timeline) d->Play(*timeline);
    // Not divided by speed: a timeline of 3 seconds at 1.5 moves for 2, and the callback comes
    // after 3. Without a sequencer the wait stays 0 and the callback still runs.
    wait = d->Duration();
  }
  co_await WaitSeconds(wait);
  onCompleteAction();
}
