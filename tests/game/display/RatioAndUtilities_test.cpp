// The automatic ratio fitter, the version label, the frame-rate setting and
// objects that go when their timeline stops.
#include <gmock/gmock.h>

#include "engine/timeline/Timeline.h"
#include "engine/ui/Ui.h"
#include "game/display/DestroyWhenTimelineEnds.h"
#include "game/display/FrameRateModifier.h"
#include "game/display/UIAutoRatioFitter.h"
#include "game/display/VersionViewer.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::WorldTest;

namespace {

// The canvas has the screen's shape, so the expected ratio is width over height: 800 / 400 = 2,
// and after the turn 400 / 800 = 0.5. An element with its parent's own ratio fits it exactly, so
// the rectangle checks expect the whole screen both times.
TEST_F(WorldTest, TheRatioFitterFollowsItsParentThroughATurn) {
  World().screen.SetSize(800, 400);
  SceneObject& canvas = World().CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  SceneObject& element = World().CreateObject("Element", &canvas.transform);
  auto& rect = element.AddComponent<RectTransform>();
  auto& auto_ = element.AddComponent<UIAutoRatioFitter>();
  auto_.aspectRatio = 7.0f;  // authored, replaced before the first frame
  // The test adds no RatioFitter itself, so finding one shows that adding UIAutoRatioFitter
  // brought it along.
  auto* fitter = element.GetComponent<RatioFitter>();
  ASSERT_NE(fitter, nullptr);

  World().RunFrames(1);
  EXPECT_FLOAT_EQ(auto_.aspectRatio, 2.0f);
  EXPECT_FLOAT_EQ(fitter->aspectRatio, 2.0f);
  EXPECT_EQ(fitter->aspectMode, AspectMode::FitInParent);
  EXPECT_EQ(rect.ScreenRect(), (Rect{0, 0, 800, 400}));

  World().screen.SetSize(400, 800);
  World().RunFrames(1);
  EXPECT_FLOAT_EQ(fitter->aspectRatio, 0.5f);
  EXPECT_EQ(rect.ScreenRect(), (Rect{0, 0, 400, 800}));
}

// No frame runs here, so the text has to be in place as soon as the component is added, and the
// label has to be there before it.
TEST_F(WorldTest, TheVersionLabelShowsTheAppVersion) {
  SceneObject& o = World().CreateObject("Version");
  auto& label = o.AddComponent<TextLabel>();
  o.AddComponent<Velloran::Utils::VersionViewer>();
  EXPECT_EQ(label.Text(), Application::Version());
  // Without this, two empty strings would pass as equal.
  EXPECT_FALSE(label.Text().empty());
}

// A wished rate on a screen of the given refresh rate, and the target frame rate it must lead to.
struct RateCase {
  double refresh;
  int wished;
  int target;
};
class FrameRateTest : public WorldTest, public testing::WithParamInterface<RateCase> {};

TEST_P(FrameRateTest, NeverAimsAboveTheRefreshRateAndSwitchesSyncOff) {
  const RateCase c = GetParam();
  World().screen.refreshRate = c.refresh;
  SceneObject& o = World().CreateObject("FrameRate");
  auto& modifier = o.AddComponent<Velloran::Utils::FrameRateModifier>();
  EXPECT_EQ(Application::TargetFrameRate(), 60);  // on creation, its authored 60
  // Switched on by hand, so that the zero checked below can only come from SetFrameRate.
  Application::SetVSyncCount(1);
  // A line logged before the call must not satisfy the check below, which expects the capped rate:
  // 120 wished at 60 Hz logs 60.
  World().log.ClearCaptured();
  modifier.SetFrameRate(c.wished);
  EXPECT_EQ(Application::TargetFrameRate(), c.target);
  EXPECT_EQ(Application::VSyncCount(), 0);
  EXPECT_TRUE(Logged("Frame Rate: " + std::to_string(c.target) + " Hz", LogLevel::Info));
}

// At 59.94 Hz a target of 60 is still accepted, so the cap is not the refresh rate cut down to 59;
// -1 passes through unchanged.
INSTANTIATE_TEST_SUITE_P(Rates, FrameRateTest,
                         testing::Values(RateCase{60.0, 120, 60}, RateCase{60.0, 30, 30}, RateCase{60.0, -1, -1},
                                         RateCase{59.94, 120, 60}, RateCase{144.0, 120, 120},
                                         RateCase{0.0, 120, 120}));  // no refresh rate known: no cap

class TimelineEndsTest : public WorldTest {
 protected:
  TimelineEndsTest() {
    asset.duration = 0.5;
    asset.end = TimelineEnd::Stop;
  }
  SceneObject& MakeEffect(float speed) {
    SceneObject* made = nullptr;
    // Build lets the asset, the play flag and the speed be set before the creation moments run.
    World().Build([&] {
      made = &World().CreateObject("Effect");
      auto& seq = made->AddComponent<TimelineSequencer>();
      seq.playableAsset = &asset;
      seq.playOnCreate = true;
      made->AddComponent<DestroyWhenTimelineEnds>().directorSpeed = speed;
    });
    return *made;
  }
  TimelineAsset asset{"Effect"};
};

TEST_F(TimelineEndsTest, ATimelineStoppedByHandDestroysItsObject) {
  Ref<SceneObject> o = MakeEffect(1.0f);
  // Two frames are about 0.03 s of a 0.5 s timeline, so the stop can only come from the call
  // below.
  World().RunFrames(2);
  o->GetComponent<TimelineSequencer>()->Stop();
  World().RunFrames(1);
  EXPECT_FALSE(o);
}

TEST_F(TimelineEndsTest, ATimelineReachingItsEndDestroysItsObjectAtItsSpeed) {
  Ref<SceneObject> o = MakeEffect(2.0f);
  EXPECT_FLOAT_EQ(o->GetComponent<TimelineSequencer>()->RootSpeed(), 2.0f);
  // At double speed 0.5 s of timeline lasts 0.25 s, or 15 frames at 60 a second: after 14 it still
  // plays, after 16 it has ended. At normal speed it would take 30.
  World().RunFrames(14);
  EXPECT_TRUE(o);
  World().RunFrames(2);
  EXPECT_FALSE(o);
}

TEST_F(TimelineEndsTest, AStopReportedForAnotherSequencerLeavesItAlone) {
  Ref<SceneObject> mine = MakeEffect(1.0f);
  SceneObject& other = World().CreateObject("Other");
  auto& seq = other.AddComponent<TimelineSequencer>();
  // The notification it listens to, carrying another sequencer than its own.
  mine->GetComponent<TimelineSequencer>()->stopped.Raise(seq);
  World().RunFrames(1);
  EXPECT_TRUE(mine);
  EXPECT_FALSE(mine->IsDestroyed());
}

TEST_F(TimelineEndsTest, ItLeavesTheStopNotificationWhenItGoes) {
  Ref<SceneObject> o = MakeEffect(1.0f);
  auto* seq = o->GetComponent<TimelineSequencer>();
  const std::size_t listeners = seq->stopped.ListenerCount();
  // Only the component goes; the object and its sequencer stay, so the listener count can still be
  // read.
  World().Destroy(*o->GetComponent<DestroyWhenTimelineEnds>());
  World().RunFrames(1);
  EXPECT_EQ(seq->stopped.ListenerCount(), listeners - 1);
  // A listener left behind would answer this stop by destroying the object.
  seq->Stop();
  World().RunFrames(1);
  EXPECT_TRUE(o);
}

}  // namespace
