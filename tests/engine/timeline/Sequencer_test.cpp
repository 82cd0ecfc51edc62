// Timelines played by a sequencer: tracks driving UI properties, speed,
// game or real time, holding or stopping at the end, stop notifications.
#include <gmock/gmock.h>

#include "engine/timeline/Timeline.h"
#include "engine/ui/Ui.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::WorldTest;

namespace {

// These tests play one-second timelines on a small UI hierarchy and read the driven values
// straight off the components. The fixture builds a panel holding the canvas, its group and the
// sequencer, with a titled child below, and fills an asset whose tracks name their targets by
// object name. A test adjusts the asset or the sequencer first, then calls Play and steps the
// world in frames of 1/60 s, so 60 frames cover the whole asset at normal speed. The stop listener
// feeds a shared counter, which tells a timeline that has stopped from one that holds its last
// frame.
class SequencerTest : public WorldTest {
 protected:
  SequencerTest() {
    SceneObject& root = World().CreateObject("Panel");
    root.AddComponent<Canvas>();
    group = &root.AddComponent<CanvasGroup>();
    SceneObject& title = World().CreateObject("Title", &root.transform);
    rect = &title.AddComponent<RectTransform>();
    image = &title.AddComponent<Image>();
    sequencer = &root.AddComponent<TimelineSequencer>();
    sequencer->stopped.Join([this](TimelineSequencer& s) {
      EXPECT_EQ(&s, sequencer);
      ++stops;
    });

    asset.duration = 1.0;
    // The empty target drives the sequencer's own object. No clip length is given, and the first
    // test expects alpha 0.25 at 0.25 s, so the ramp spans the whole second.
    asset.tracks.push_back({.target = "", .property = TrackProperty::Alpha, .from = Vec4(0), .to = Vec4(1)});
    // This clip covers only the second half. Until 0.5 s the title waits at the from value; at
    // 0.75 s it is halfway, at (-50, 25).
    asset.tracks.push_back({.target = "Title",
                            .property = TrackProperty::AnchoredPosition,
                            .start = 0.5,
                            .length = 0.5,
                            .from = {-100, 0, 0, 0},
                            .to = {0, 50, 0, 0}});
    asset.tracks.push_back({.target = "Missing", .property = TrackProperty::Scale});  // skipped
    World().RunFrames(1);
  }
  TimelineAsset asset{"Show"};
  // These pointers refer to components on the world's objects. Once a test destroys the title,
  // rect and image must not be used again.
  CanvasGroup* group = nullptr;
  RectTransform* rect = nullptr;
  Image* image = nullptr;
  TimelineSequencer* sequencer = nullptr;
  int stops = 0;
};

TEST_F(SequencerTest, TracksFollowTheirClipsAndTheTimelineHoldsItsLastFrame) {
  sequencer->Play(asset);
  EXPECT_FLOAT_EQ(group->alpha, 0.0f);  // evaluated at once
  EXPECT_EQ(rect->anchoredPosition, Vec2(-100, 0));
  World().RunFrames(15);  // 0.25 s
  EXPECT_NEAR(group->alpha, 0.25f, 1e-4);
  EXPECT_EQ(rect->anchoredPosition, Vec2(-100, 0));
  World().RunFrames(30);  // 0.75 s
  EXPECT_NEAR(rect->anchoredPosition.x, -50.0f, 1e-3);
  EXPECT_NEAR(rect->anchoredPosition.y, 25.0f, 1e-3);
  // This brings the total to 75 frames, or 1.25 s. Time must stop at the duration while the
  // sequencer still counts as playing, and holding sends no stop notification.
  World().RunFrames(30);
  EXPECT_TRUE(sequencer->IsPlaying());
  EXPECT_DOUBLE_EQ(sequencer->Time(), sequencer->Duration());
  EXPECT_FLOAT_EQ(group->alpha, 1.0f);
  EXPECT_EQ(rect->anchoredPosition, Vec2(0, 50));
  EXPECT_EQ(stops, 0);
}

TEST_F(SequencerTest, AnInteractiveTrackSwitchesTheGroupsPointerHandling) {
  TimelineAsset hide("Hide");
  hide.tracks.push_back({.property = TrackProperty::Interactive, .length = 0.5, .from = Vec4(1), .to = Vec4(0)});
  sequencer->Play(hide);
  EXPECT_TRUE(group->blocksRaycasts);
  // Twenty frames are 0.33 s into a 0.5 s clip, so the value has fallen from 1 to about 0.33. A
  // flag cannot be blended, so both switches are expected off by then.
  World().RunFrames(20);  // past the middle of the clip
  EXPECT_FALSE(group->blocksRaycasts);
  EXPECT_FALSE(group->interactable);
}

struct SpeedCase {
  TimelineClock clock;
  float timeScale;
  float speed;
  int framesToEnd;  // frames of 1/60 s until a 1 s timeline ends; 0: never within 5 s
};

class SequencerSpeedTest : public SequencerTest, public testing::WithParamInterface<SpeedCase> {};

TEST_P(SequencerSpeedTest, EndsAfterTheDurationOverTheSpeedOnItsClock) {
  const SpeedCase c = GetParam();
  // With the default ending the sequencer would hold its last frame and IsPlaying would stay true,
  // so the loop below could not measure an end.
  asset.end = TimelineEnd::Stop;
  sequencer->clock = c.clock;
  sequencer->SetRootSpeed(c.speed);
  Time::SetScale(c.timeScale);
  sequencer->Play(asset);
  int frames = 0;
  // The bound of 300 frames is 5 s, which lets the case with a time scale of zero finish.
  while (sequencer->IsPlaying() && frames < 300) {
    World().RunFrames(1);
    ++frames;
  }
  // A timeline still playing at the bound is turned into 0, the table's mark for one that never
  // ends, and must then have sent no notification.
  EXPECT_EQ(sequencer->IsPlaying() ? 0 : frames, c.framesToEnd);
  EXPECT_EQ(stops, c.framesToEnd ? 1 : 0);
}

// The expected count is 60 divided by the speed, and on game time by the time scale as well: 60 /
// 1.5 = 40 and 60 / 0.5 = 120. Real time ignores the scale, so 60 / 1.25 = 48 even with the game
// frozen.
INSTANTIATE_TEST_SUITE_P(Clocks, SequencerSpeedTest,
                         testing::Values(SpeedCase{TimelineClock::GameTime, 1.0f, 1.0f, 60},
                                         SpeedCase{TimelineClock::GameTime, 1.0f, 1.5f, 40},
                                         SpeedCase{TimelineClock::GameTime, 0.5f, 1.0f, 120},
                                         SpeedCase{TimelineClock::GameTime, 0.0f, 1.0f, 0},
                                         SpeedCase{TimelineClock::RealTime, 0.0f, 1.25f, 48},
                                         SpeedCase{TimelineClock::RealTime, 0.1f, 1.0f, 60}));

TEST_F(SequencerTest, StoppingByHandNotifiesOnceAndRewinds) {
  sequencer->Play(asset);
  World().RunFrames(10);
  sequencer->Stop();
  sequencer->Stop();  // not playing: nothing more
  EXPECT_EQ(stops, 1);
  EXPECT_FALSE(sequencer->IsPlaying());
  EXPECT_DOUBLE_EQ(sequencer->Time(), 0.0);
  sequencer->Play(asset);
  sequencer->Play(asset);  // a new Play is no stop
  EXPECT_EQ(stops, 1);
}

TEST_F(SequencerTest, RebindingFindsObjectsMadeAfterTheFirstPlay) {
  // Both ends of the clip are the same red, so the check below does not depend on how far the
  // timeline has run.
  asset.tracks.push_back(
      {.target = "Late", .property = TrackProperty::Color, .from = {1, 0, 0, 1}, .to = {1, 0, 0, 1}});
  sequencer->Play(asset);
  SceneObject& late = World().CreateObject("Late", &sequencer->GetTransform());
  Image& img = late.AddComponent<Image>();
  World().RunFrames(1);
  // The object was missing when Play looked up its targets, and a running timeline does not search
  // again by itself, so the image is still white.
  EXPECT_EQ(img.color, Color::White());
  sequencer->RebindOutputs();
  // No frame runs after these two calls, so rebuilding must itself apply the current values to the
  // newly bound image.
  sequencer->RebuildGraph();
  EXPECT_EQ(img.color, (Color{1, 0, 0, 1}));
  EXPECT_FLOAT_EQ(sequencer->RootSpeed(), 1.0f);
}

TEST_F(SequencerTest, ReplayingTheSameTimelineFindsObjectsMadeAgain) {
  sequencer->Play(asset);
  World().Destroy(rect->Object());
  // The timeline is still playing here, so this frame runs with one of its targets gone.
  World().RunFrames(1);
  SceneObject& again = World().CreateObject("Title", &sequencer->GetTransform());
  RectTransform& newRect = again.AddComponent<RectTransform>();
  // Playing the same asset again must look its targets up afresh by name; a binding kept from the
  // first Play would miss the new title.
  sequencer->Play(asset);
  World().RunFrames(60);
  EXPECT_EQ(newRect.anchoredPosition, Vec2(0, 50));
}

}  // namespace
