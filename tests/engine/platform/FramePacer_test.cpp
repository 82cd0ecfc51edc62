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

// A pacer on a fake steady clock that only moves forward.
struct PacedRun {
  FramePacer pacer;
  double now = 0.0;
  // Frames that take `work` seconds each (and `swapWait` more in a swap that
  // waits for the display): their mean frame time.
  double Frames(const PacingSettings& s, double work, int frames, double swapWait = 0.0) {
    const double start = now;
    for (int i = 0; i < frames; ++i) {
      now += work;
      if (s.vSyncActive) now += swapWait;
      now += pacer.WaitBeforeNextFrame(now, s);
    }
    return (now - start) / frames;
  }
};

TEST(FramePacerTest, CapHoldsOnAverageWithVSyncOff) {
  PacedRun run;
  const PacingSettings s{60, 0, 60.0, false};
  EXPECT_NEAR(run.Frames(s, 0.004, 600), 1.0 / 60.0, 1e-4);
  // Frames slower than the cap are not slowed further.
  PacedRun slow;
  EXPECT_NEAR(slow.Frames(s, 0.025, 100), 0.025, 1e-9);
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
  PacedRun fake;
  const PacingSettings s{-1, 1, 60.0, true};
  fake.Frames(s, 0.002, 40);  // the driver accepted vsync but returns at once
  EXPECT_TRUE(fake.pacer.SwapIgnoresVSync());
  EXPECT_NEAR(fake.Frames(s, 0.002, 300), 1.0 / 60.0, 1e-3);

  PacedRun real;
  real.Frames(s, 0.002, 600, 1.0 / 60.0 - 0.002);  // a swap that waits for the display, all run long
  EXPECT_FALSE(real.pacer.SwapIgnoresVSync());
}

// Slow frames at start-up (loading, first shader builds) do not hide a swap
// that ignores vsync: it is caught once frames run fast, and capped.
TEST(FramePacerTest, SlowFirstFramesDoNotHideASwapThatIgnoresVSync) {
  const PacingSettings s{-1, 1, 60.0, true};
  for (int slowFrames : {20, 45, 200}) {
    PacedRun run;
    run.Frames(s, 0.05, slowFrames);
    EXPECT_FALSE(run.pacer.SwapIgnoresVSync()) << slowFrames;
    run.Frames(s, 0.002, 60);
    EXPECT_TRUE(run.pacer.SwapIgnoresVSync()) << slowFrames;
    EXPECT_NEAR(run.Frames(s, 0.002, 300), 1.0 / 60.0, 1e-3) << slowFrames;
  }
}

}  // namespace
