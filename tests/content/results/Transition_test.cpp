// The screen fade: one instance made from its built-in resource that survives
// scene loads, its callback once between the two halves, on real time.
#include <gmock/gmock.h>

#include <algorithm>
#include <vector>

#include "content/ui/UiResources.h"
#include "engine/timeline/Timeline.h"
#include "engine/ui/Ui.h"
#include "game/results/TimelineUITransition.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

class TransitionTest : public testing_support::WorldTest {
 protected:
  TransitionTest() {
    content::RegisterUiResources(World());
    World().RegisterScene("A", [](engine::World& w) { w.CreateObject("a"); });
    World().RegisterScene("B", [](engine::World& w) { w.CreateObject("b"); });
    World().OpenScene("A");
    World().RunFrames(1);
  }
  float CoverAlpha() { return TimelineUITransition::Instance()->backgroundImage->color.a; }
};

TEST_F(TransitionTest, InstanceIsMadeOnceAndSurvivesSceneLoads) {
  TimelineUITransition* first = TimelineUITransition::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Object().name, "TimelineUITransition(Clone)");
  EXPECT_EQ(TimelineUITransition::Instance(), first);
  World().LoadScene("B");
  World().RunFrames(1);
  EXPECT_EQ(World().ActiveSceneName(), "B");
  EXPECT_EQ(TimelineUITransition::Instance(), first);
  EXPECT_FALSE(first->IsDestroyed());

  World().Destroy(first->Object());
  World().RunFrames(1);
  TimelineUITransition* second = TimelineUITransition::Instance();
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(second->IsDestroyed());
  EXPECT_EQ(World().FindObjectOfType<TimelineUITransition>(), second);
}

TEST_F(TransitionTest, AFadeRunsItsCallbackOnceWhileCoveredAcrossASceneLoadOnRealTime) {
  TimelineUITransition* fade = TimelineUITransition::Instance();
  auto* director = fade->Object().GetComponent<TimelineSequencer>();
  Time::SetScale(0.0f);  // as the pause panel's back button leaves it
  int calls = 0;
  double timeAtCall = -1, durationAtCall = 0;
  std::vector<float> covering, uncovering;
  fade->FadeStart(content::FadeCoverGradient(), content::FadeUncoverGradient(), 1.25f, [&] {
    ++calls;
    timeAtCall = director->Time();
    durationAtCall = director->Duration();
    Time::SetScale(1.0f);
    World().LoadScene("B");
  });
  fade->FadeStart(Gradient::Solid(Color::White()), Gradient::Solid(Color::White()), 1.0f, [&] { calls += 100; });
  for (int frame = 0; frame < 120 && fade->IsFading(); ++frame) {
    (calls == 0 ? covering : uncovering).push_back(CoverAlpha());
    World().RunFrames(1);
  }
  EXPECT_EQ(calls, 1);
  EXPECT_GE(timeAtCall, durationAtCall);
  EXPECT_EQ(World().ActiveSceneName(), "B");
  EXPECT_EQ(TimelineUITransition::Instance(), fade);
  // 0.5 s a half at speed 1.25: 24 frames of covering, then 24 of uncovering, alpha rising then falling.
  EXPECT_NEAR(static_cast<double>(covering.size()), 24.0, 1.0);
  EXPECT_NEAR(static_cast<double>(uncovering.size()), 24.0, 2.0);
  EXPECT_TRUE(std::is_sorted(covering.begin(), covering.end()));
  EXPECT_TRUE(std::is_sorted(uncovering.rbegin() + 1, uncovering.rend()));
  EXPECT_LT(covering.front(), 0.1f);
  EXPECT_GT(covering.back(), 0.9f);
  EXPECT_EQ(CoverAlpha(), 0.0f);  // the uncovering gradient's end, not its last pass
}

// A slow device's first frame of the new scene (shaders being built) jumps the
// uncovering past its end: the cover still ends clear, and each half on its
// gradient's last colour.
struct LongFrameCase {
  bool inUncovering;  // the long frame comes right after the callback, or in the covering's first half
};

class TransitionLongFrameTest : public TransitionTest, public testing::WithParamInterface<LongFrameCase> {};

TEST_P(TransitionLongFrameTest, EachHalfEndsOnItsGradientsLastColourAfterALongFrame) {
  TimelineUITransition* fade = TimelineUITransition::Instance();
  const Gradient cover = Gradient::Between({0.2f, 0.1f, 0.0f, 0.0f}, {0.3f, 0.0f, 0.1f, 1.0f});
  const Gradient uncover = Gradient::Between({0.3f, 0.0f, 0.1f, 1.0f}, {0.0f, 0.4f, 0.2f, 0.0f});
  bool called = false;
  Color atCall{};
  fade->FadeStart(cover, uncover, 1.25f, [&] {
    called = true;
    atCall = fade->backgroundImage->color;
    World().LoadScene("B");
  });
  if (!GetParam().inUncovering) {
    World().RunFrames(3);
    World().Frame(1.2);
  }
  for (int i = 0; i < 120 && !called; ++i) World().RunFrames(1);
  ASSERT_TRUE(called);
  EXPECT_EQ(atCall, cover.Evaluate(1.0f));
  if (GetParam().inUncovering) World().Frame(1.2);  // the new scene's first frame
  World().RunSeconds(1.0);
  ASSERT_FALSE(fade->IsFading());
  EXPECT_EQ(fade->backgroundImage->color, uncover.Evaluate(1.0f));
}

INSTANTIATE_TEST_SUITE_P(Frames, TransitionLongFrameTest, testing::Values(LongFrameCase{true}, LongFrameCase{false}));

TEST_F(TransitionTest, TheCoverTakesPressesFromTheFadesStartUntilTheScreenIsUncovered) {
  // A resume button on a paused game's panel, under the whole cover.
  SceneObject& panel = World().CreateObject("Panel");
  panel.AddComponent<Canvas>();
  SceneObject& resume = World().CreateObject("Resume", &panel.transform);
  resume.AddComponent<RectTransform>().sizeDelta = {200, 80};
  resume.AddComponent<Image>();
  int clicks = 0;
  resume.AddComponent<Button>().onClick.Join([&] { ++clicks; });
  const Vec2 centre{World().screen.width / 2.0f, World().screen.height / 2.0f};
  auto tap = [&] {
    World().GetSubsystem<UiSystem>().QueuePointer(0, PointerPhase::Down, centre);
    World().GetSubsystem<UiSystem>().QueuePointer(0, PointerPhase::Up, centre);
    World().RunFrames(1);
  };
  tap();
  ASSERT_EQ(clicks, 1);

  TimelineUITransition* fade = TimelineUITransition::Instance();
  fade->FadeStart(content::FadeCoverGradient(), content::FadeUncoverGradient(), 1.25f);
  tap();  // the cover is still almost clear
  World().RunFrames(18);
  tap();  // nearly covered
  World().RunFrames(22);
  ASSERT_TRUE(fade->IsFading());
  tap();  // uncovering, the old scene's panel still there
  EXPECT_EQ(clicks, 1);

  World().RunSeconds(1.0);
  ASSERT_FALSE(fade->IsFading());
  tap();
  EXPECT_EQ(clicks, 2);
}

TEST_F(TransitionTest, AMissingResourceGivesNoInstanceAndAWarning) {
  testing_support::TempDir dir;
  WorldOptions bare;
  bare.dataDir = dir.Path();
  bare.echoLog = false;
  bare.captureLog = true;
  engine::World other(bare);
  EXPECT_EQ(TimelineUITransition::Instance(), nullptr);
  EXPECT_TRUE(other.log.Contains("\"TimelineUITransition\" not found", LogLevel::Warning));
}

}  // namespace
