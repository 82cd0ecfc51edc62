#pragma once
// A pop-up on a panel of its own (a canvas, a canvas group and a timeline
// sequencer), with show and hide timelines of one second that fade its alpha.
#include "engine/core/Core.h"
#include "engine/timeline/Timeline.h"
#include "engine/ui/Ui.h"
#include "game/results/UIPopup.h"
#include "tests/support/TestWorld.h"

namespace testing_support {

class PopupTest : public WorldTest {
 protected:
  PopupTest() {
    show.duration = 1.0;
    show.tracks.push_back({.property = engine::TrackProperty::Alpha, .from = engine::Vec4(0), .to = engine::Vec4(1)});
    hide.duration = 1.0;
    hide.tracks.push_back({.property = engine::TrackProperty::Alpha, .from = engine::Vec4(1), .to = engine::Vec4(0)});
    engine::SceneObject& panel = World().CreateObject("Panel");
    panel.AddComponent<engine::Canvas>();
    group = &panel.AddComponent<engine::CanvasGroup>();
    sequencer = &panel.AddComponent<engine::TimelineSequencer>();
    popup = &panel.AddComponent<UIPopup>();
    popup->showBehavior = &show;
    popup->hideBehavior = &hide;
    World().RunFrames(1);
  }
  // Frames from the call to the completion callback (0: none within 5 s).
  int FramesUntilCompleted(bool hiding, float speed) {
    int completedAt = 0;
    const auto start = engine::Time::FrameCount();
    auto done = [&] { completedAt = static_cast<int>(engine::Time::FrameCount() - start); };
    hiding ? popup->Hide({}, done, speed) : popup->Show({}, done, speed);
    for (int i = 0; i < 300 && !completedAt; ++i) World().RunFrames(1);
    return completedAt;
  }
  engine::TimelineAsset show{"Show"}, hide{"Hide"};
  engine::CanvasGroup* group = nullptr;
  engine::TimelineSequencer* sequencer = nullptr;
  UIPopup* popup = nullptr;
};

}  // namespace testing_support
