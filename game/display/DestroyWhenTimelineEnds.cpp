/*
 * Creation finds the sequencer on the object, sets its speed and subscribes to its stop event,
 * whose handler destroys the object.
 */
#include "game/display/DestroyWhenTimelineEnds.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

using namespace engine;

void DestroyWhenTimelineEnds::OnCreate() {
  director = Object().GetComponent<TimelineSequencer>();
  if (!director) return;
  director->SetRootSpeed(directorSpeed);
  listener = director->stopped.Join([this](TimelineSequencer& stopped) { OnDirectorStop(stopped); });
}

void DestroyWhenTimelineEnds::OnDestroy() {
  // The listener captures this component, so it leaves a sequencer that is still there.
  if (TimelineSequencer* d = director.Get()) d->stopped.Leave(listener);
}

void DestroyWhenTimelineEnds::OnDirectorStop(TimelineSequencer& stopped) {
  if (&stopped == director.Get()) GetWorld().Destroy(Object());
}
