// The frame-rate cap holds with vertical sync off, refused, or ignored by the driver.
#include <gtest/gtest.h>

#include "engine/platform/FramePacer.h"

using engine::FramePacer;
using engine::PacingSettings;

namespace {

TEST(FramePacerTest, IntervalFollowsTheSettings) {
  struct Case {
    PacingSettings s;
    double interval;
  } cases[] = {
      {{-1, 1, 60.0, true}, 0.0},          // the swap paces
      {{30, 1, 60.0, true}, 0.0},          // vsync wins over a target frame rate
      {{-1, 1, 60.0, false}, 1.0 / 60.0},  // vsync asked for but refused: sleep as long
      {{-1, 2, 120.0, false}, 2.0 / 120.0},
      {{-1, 0, 144.0, false}, 1.0 / 144.0},  // no vsync, no target: the display's rate
      {{30, 0, 60.0, false}, 1.0 / 30.0},
      {{-1, 0, 0.0, false}, 1.0 / 60.0},  // unknown refresh rate
      {{100000, 0, 60.0, false}, 1.0 / 1000.0},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(FramePacer::Interval(c.s), c.interval);
}

// Frames that take `work` seconds each, paced by `pacer`: the mean frame time over `frames`.
double MeanFrameTime(FramePacer& pacer, const PacingSettings& s, double work, int frames, double swapWait = 0.0) {
  double now = 0.0;
  for (int i = 0; i < frames; ++i) {
    now += work;
    if (s.vSyncActive) now += swapWait;
    now += pacer.WaitBeforeNextFrame(now, s);
  }
  return now / frames;
}

TEST(FramePacerTest, CapHoldsOnAverageWithVSyncOff) {
  FramePacer pacer;
  const PacingSettings s{60, 0, 60.0, false};
  EXPECT_NEAR(MeanFrameTime(pacer, s, 0.004, 600), 1.0 / 60.0, 1e-4);
  // Frames slower than the cap are not slowed further.
  FramePacer slow;
  EXPECT_NEAR(MeanFrameTime(slow, s, 0.025, 100), 0.025, 1e-9);
}

TEST(FramePacerTest, AStallDoesNotMakeTheNextFramesRace) {
  FramePacer pacer;
  const PacingSettings s{50, 0, 60.0, false};
  double now = 0.0;
  for (int i = 0; i < 10; ++i) now += 0.001 + pacer.WaitBeforeNextFrame(now + 0.001, s);
  now += 1.0;  // a one-second hitch
  EXPECT_DOUBLE_EQ(pacer.WaitBeforeNextFrame(now, s), 0.0);
  EXPECT_NEAR(pacer.WaitBeforeNextFrame(now + 0.001, s), 0.019, 1e-9) << "paced again at once";
}

TEST(FramePacerTest, ASwapThatIgnoresVSyncIsCaughtAndCapped) {
  FramePacer fake;
  const PacingSettings s{-1, 1, 60.0, true};
  MeanFrameTime(fake, s, 0.002, 40);  // the driver accepted vsync but returns at once
  EXPECT_TRUE(fake.SwapIgnoresVSync());
  EXPECT_NEAR(MeanFrameTime(fake, s, 0.002, 300), 1.0 / 60.0, 1e-3);

  FramePacer real;
  MeanFrameTime(real, s, 0.002, 60, 1.0 / 60.0 - 0.002);  // a swap that waits for the display
  EXPECT_FALSE(real.SwapIgnoresVSync());
}

}  // namespace
