// Pop-ups: the start callback before the show timeline, the completion one
// timeline duration of game time after the call at any speed, and waiting
// while the game is paused.
#include <gmock/gmock.h>

#include "content/ui/UiResources.h"
#include "engine/timeline/Timeline.h"
#include "engine/ui/Ui.h"
#include "game/results/UIPopup.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// Plays a pop-up's show and hide timelines, each fading the canvas group's alpha over one second,
// and steps the world to see when callbacks arrive. Show and Hide take a start callback, a
// completion callback and a speed. The speed shortens the motion but not the wait for completion,
// so at 60 frames a second a one-second timeline completes on frame 60 in each speed case.
class PopupTest : public testing_support::WorldTest {
 protected:
  PopupTest() {
    show.duration = 1.0;
    show.tracks.push_back({.property = TrackProperty::Alpha, .from = Vec4(0), .to = Vec4(1)});
    hide.duration = 1.0;
    hide.tracks.push_back({.property = TrackProperty::Alpha, .from = Vec4(1), .to = Vec4(0)});
    SceneObject& panel = World().CreateObject("Panel");
    panel.AddComponent<Canvas>();
    group = &panel.AddComponent<CanvasGroup>();
    sequencer = &panel.AddComponent<TimelineSequencer>();
    popup = &panel.AddComponent<UIPopup>();
    popup->showBehavior = &show;
    popup->hideBehavior = &hide;
    World().RunFrames(1);
  }
  // Frames from the call to the completion callback (0: none within 5 s).
  int FramesUntilCompleted(bool hiding, float speed) {
    int completedAt = 0;
    const auto start = Time::FrameCount();
    auto done = [&] { completedAt = static_cast<int>(Time::FrameCount() - start); };
    hiding ? popup->Hide({}, done, speed) : popup->Show({}, done, speed);
    for (int i = 0; i < 300 && !completedAt; ++i) World().RunFrames(1);
    return completedAt;
  }
  TimelineAsset show{"Show"}, hide{"Hide"};
  CanvasGroup* group = nullptr;
  TimelineSequencer* sequencer = nullptr;
  UIPopup* popup = nullptr;
};

TEST_F(PopupTest, ShowRunsItsStartBeforeTheTimelineStarts) {
  // Starts out true, so the test also fails if the start callback is never run.
  bool playingAtStart = true;
  // Neither end of the fade, so the 0 read below must come from the show timeline, applied within
  // the call since no frame is run.
  group->alpha = 0.5f;
  popup->Show([&] { playingAtStart = sequencer->IsPlaying(); });
  EXPECT_FALSE(playingAtStart);
  EXPECT_TRUE(sequencer->IsPlaying());
  EXPECT_EQ(sequencer->playableAsset, &show);
  EXPECT_FLOAT_EQ(group->alpha, 0.0f);  // the first frame of the show timeline
}

struct SpeedCase {
  bool hiding;
  float speed;
  // 60 divided by the speed: 40 at 1.5, 20 at 3.
  int motionFrames;  // frames until the timeline's motion is over
};

class PopupSpeedTest : public PopupTest, public testing::WithParamInterface<SpeedCase> {};

TEST_P(PopupSpeedTest, CompletesOneFullDurationOfGameTimeAfterTheCall) {
  const SpeedCase c = GetParam();
  int motionEnd = 0;
  const auto start = Time::FrameCount();
  int completed = 0;
  auto done = [&] { completed = static_cast<int>(Time::FrameCount() - start); };
  c.hiding ? popup->Hide({}, done, c.speed) : popup->Show({}, done, c.speed);
  for (int i = 0; i < 120 && !completed; ++i) {
    World().RunFrames(1);
    // Keeps the first frame at which the sequencer reaches its end. At speed 3 that is frame 20,
    // and the loop goes on for 40 more until the completion.
    if (!motionEnd && sequencer->Time() >= sequencer->Duration())
      motionEnd = static_cast<int>(Time::FrameCount() - start);
  }
  EXPECT_EQ(motionEnd, c.motionFrames);
  EXPECT_EQ(completed, 60);
  EXPECT_FLOAT_EQ(group->alpha, c.hiding ? 0.0f : 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Speeds, PopupSpeedTest,
                         testing::Values(SpeedCase{false, 1.5f, 40}, SpeedCase{true, 1.5f, 40},
                                         SpeedCase{false, 1.0f, 60}, SpeedCase{true, 3.0f, 20}));

TEST_F(PopupTest, CompletionWaitsWhileTheGameIsPaused) {
  // Set before the call, so none of the 3 s that follow count as game time. After the pause the
  // full 60 frames are still owed: 59 are not enough and the next one completes.
  Time::SetScale(0.0f);
  int completed = 0;
  popup->Hide({}, [&] { ++completed; });
  World().RunSeconds(3.0);
  EXPECT_EQ(completed, 0);
  Time::SetScale(1.0f);
  World().RunFrames(59);
  EXPECT_EQ(completed, 0);
  World().RunFrames(1);
  EXPECT_EQ(completed, 1);
}

TEST_F(PopupTest, DeactivatingThePanelDropsAPendingCompletion) {
  int completed = 0;
  popup->Show({}, [&] { ++completed; });
  popup->Object().SetActive(false);
  // Twice the timeline's duration, so a completion that was still pending would have arrived by
  // now.
  World().RunSeconds(2.0);
  EXPECT_EQ(completed, 0);
}

TEST_F(PopupTest, TheSharedPanelTimelinesLeaveAHiddenPanelOutOfThePointersWay) {
  popup->showBehavior = &content::PopupShowTimeline();
  popup->hideBehavior = &content::PopupHideTimeline();
  popup->Hide();
  World().RunSeconds(0.5);
  EXPECT_FLOAT_EQ(group->alpha, 0.0f);
  EXPECT_FALSE(group->blocksRaycasts);
  popup->Show();
  // Checked before any frame runs: Show itself must make the panel block the pointer again, not
  // the end of its motion.
  EXPECT_TRUE(group->blocksRaycasts);
  World().RunSeconds(0.5);
  EXPECT_FLOAT_EQ(group->alpha, 1.0f);
  EXPECT_EQ(popup->GetTransform().LocalScale(), Vec3(1, 1, 1));
}

}  // namespace
