// The UI pulse: its scale along the curve on real time, its end value, its
// per-axis factors, and an action that runs once.
#include <gmock/gmock.h>

#include "engine/ui/Ui.h"
#include "game/menus/SimpleUIBoingBehaviour.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// Pulses the scale of a one-button scene and reads it back frame by frame. The constructor sets a
// curve that climbs from 1 to 1.3 at the middle and falls back to 1, then runs one frame. A test
// calls PlayBehaviour, steps the world in frames of 1/60 s and checks the scale. A routine count
// of zero is the sign that a pulse has ended, so nothing else in the scene may leave a routine
// running.
class BoingTest : public testing_support::WorldTest {
 protected:
  BoingTest() {
    SceneObject& o = World().CreateObject("Button");
    rect = &o.AddComponent<RectTransform>();
    boing = &o.AddComponent<SimpleUIBoingBehaviour>();
    boing->boingBehavior = Curve::Polyline({{0, 1}, {0.5f, 1.3f}, {1, 1}});
    World().RunFrames(1);
  }
  Vec3 Scale() { return rect->GetTransform().LocalScale(); }
  RectTransform* rect = nullptr;
  SimpleUIBoingBehaviour* boing = nullptr;
};

TEST_F(BoingTest, DurationZeroSetsTheEndValueAtOnce) {
  // Ends at 2, unlike the resting scale of 1, so a call that did nothing would show. No frame runs
  // before the checks.
  boing->boingBehavior = Curve::Linear(0, 0, 1, 2);
  boing->PlayBehaviour(0.0f);
  EXPECT_EQ(Scale(), Vec3(2, 2, 2));
  EXPECT_EQ(World().Routines().Count(), 0u);
}

TEST_F(BoingTest, APulseEndsOnRealTimeWhileThePauseHoldsGameTime) {
  Time::SetScale(0.0f);
  boing->PlayBehaviour(0.3f);
  EXPECT_EQ(Scale(), Vec3(1, 1, 1));  // the first pass, at t = 0
  // Nine frames are 0.15 s, half of 0.3 s. The totals of 17 and 19 frames, 0.283 s and 0.317 s,
  // then fall on either side of the end.
  World().RunFrames(9);               // half way: the curve's peak
  EXPECT_NEAR(Scale().x, 1.3f, 0.01f);
  World().RunFrames(8);  // 0.28 s: still pulsing
  EXPECT_GT(Scale().x, 1.0f);
  World().RunFrames(2);  // 0.32 s: over
  EXPECT_EQ(Scale(), Vec3(1, 1, 1));
  EXPECT_EQ(World().Routines().Count(), 0u);
}

TEST_F(BoingTest, AZeroAxisFactorFlattensThatAxisDuringAndAfter) {
  boing->axisToUse = {1, 1, 0};
  boing->PlayBehaviour(0.2f);
  World().RunFrames(6);
  EXPECT_GT(Scale().x, 1.0f);
  EXPECT_EQ(Scale().z, 0.0f);
  World().RunFrames(10);
  EXPECT_EQ(Scale(), Vec3(1, 1, 0));
}

TEST_F(BoingTest, TheActionRunsOnceOnTheFirstPassPastItsThreshold) {
  int calls = 0;
  std::uint64_t frame = 0;
  const auto start = Time::FrameCount();
  boing->PlayBehaviour(
      0.5f,
      [&] {
        // Only the first call records its frame, so a repeat shows in the count without
        // overwriting it.
        if (++calls == 1) frame = Time::FrameCount() - start;
      },
      0.5f);
  World().RunSeconds(1.0);
  EXPECT_EQ(calls, 1);
  // Half of 0.5 s is 15 frames, and the threshold must be passed, not just reached, hence 16.
  EXPECT_EQ(frame, 16u);  // the first pass with more than half of 0.5 s gone
}

class BoingOwnerGoneTest : public BoingTest, public testing::WithParamInterface<bool> {};

TEST_P(BoingOwnerGoneTest, APulseRunsOnWhenItsComponentIsSwitchedOffOrDestroyed) {
  boing->PlayBehaviour(0.3f);
  if (GetParam()) {
    // Only the component goes: the object and rect stay for Scale() to read, but boing must not be
    // used after this.
    World().Destroy(*boing);
  } else {
    boing->SetEnabled(false);
  }
  World().RunFrames(9);
  EXPECT_NEAR(Scale().x, 1.3f, 0.01f);
  World().RunFrames(10);
  EXPECT_EQ(Scale(), Vec3(1, 1, 1));
  EXPECT_EQ(World().Routines().Count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Owner, BoingOwnerGoneTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& p) { return p.param ? "Destroyed" : "SwitchedOff"; });

TEST_F(BoingTest, APulseStopsWhenItsElementGoes) {
  boing->PlayBehaviour(1.0f);
  World().Destroy(rect->Object());
  // Three frames are 0.05 s of a 1 s pulse, so it cannot have ended by itself.
  World().RunFrames(3);
  EXPECT_EQ(World().Routines().Count(), 0u);
}

}  // namespace
