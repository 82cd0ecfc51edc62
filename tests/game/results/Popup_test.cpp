// Pop-ups: the start callback before the show timeline, the completion one
// timeline duration of game time after the call at any speed, and waiting
// while the game is paused.
#include <gmock/gmock.h>

#include "tests/game/results/PopupScene.h"

using namespace engine;
using testing_support::PopupTest;

namespace {

TEST_F(PopupTest, ShowRunsItsStartBeforeTheTimelineStarts) {
  bool playingAtStart = true;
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
  World().RunSeconds(2.0);
  EXPECT_EQ(completed, 0);
}

}  // namespace
