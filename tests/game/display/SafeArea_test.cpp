// Safe-area fitting: anchors from the safe area, tiny areas ignored, and one
// change event per orientation or resolution change (orientation on mobile only).
#include <gmock/gmock.h>

#include "engine/ui/Ui.h"
#include "game/display/UISafeAreaResize.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

class SafeAreaTest : public testing_support::WorldTest {
 protected:
  SafeAreaTest() {
    World().screen.SetSize(1000, 500);
    World().screen.isMobile = true;
  }
  // Built as a scene builds it: the fields are set before the creation moments run.
  RectTransform& MakeFitted(bool withTarget = true) {
    RectTransform* result = nullptr;
    World().Build([&] {
      SceneObject& o = World().CreateObject("SafeCanvas");
      result = &o.AddComponent<RectTransform>();
      o.AddComponent<Canvas>();
      auto& fit = o.AddComponent<UISafeAreaResize>();
      if (withTarget) {
        SceneObject& area = World().CreateObject("Area", &o.transform);
        result = &area.AddComponent<RectTransform>();
        result->sizeDelta = {0, 0};
        fit.safeAreaTransform = result;
      }
    });
    return *result;
  }
  void Watch() {
    UISafeAreaResize::OnResolutionOrOrientationChanged().Join([this] { ++events; });
  }
  int events = 0;
};

TEST_F(SafeAreaTest, AFullScreenSafeAreaGivesTheWholeCanvas) {
  RectTransform& r = MakeFitted();
  EXPECT_EQ(r.anchorMin, Vec2(0, 0));
  EXPECT_EQ(r.anchorMax, Vec2(1, 1));
  EXPECT_EQ(r.ScreenRect(), (Rect{0, 0, 1000, 500}));
}

TEST_F(SafeAreaTest, EveryInstanceIsRefitWhenTheSafeAreaChanges) {
  MakeFitted(false);  // the watcher, fitting nothing
  RectTransform& a = MakeFitted();
  RectTransform& b = MakeFitted();
  World().RunFrames(1);
  World().screen.safeArea = {50, 0, 900, 480};
  World().RunFrames(1);
  for (RectTransform* r : {&a, &b}) {
    EXPECT_EQ(r->anchorMin, Vec2(0.05f, 0.0f));
    EXPECT_EQ(r->anchorMax, Vec2(0.95f, 0.96f));
    EXPECT_EQ(r->ScreenRect(), (Rect{50, 0, 900, 480}));
  }
}

class TinySafeAreaTest : public SafeAreaTest, public testing::WithParamInterface<Rect> {};

TEST_P(TinySafeAreaTest, IsIgnoredAndTheFitKept) {
  RectTransform& r = MakeFitted();
  World().RunFrames(1);
  World().screen.safeArea = {50, 0, 900, 480};
  World().RunFrames(1);
  World().screen.safeArea = GetParam();
  World().RunFrames(1);
  EXPECT_EQ(r.anchorMin, Vec2(0.05f, 0.0f));
  // The last-seen area is still the good one: returning to it changes nothing, leaving it refits.
  World().screen.safeArea = {0, 0, 1000, 500};
  World().RunFrames(1);
  EXPECT_EQ(r.anchorMin, Vec2(0, 0));
}

INSTANTIATE_TEST_SUITE_P(Areas, TinySafeAreaTest,
                         testing::Values(Rect{0, 0, 0, 0}, Rect{10, 10, 1, 400}, Rect{10, 10, 400, 1},
                                         Rect{0, 0, 1000, 0}));

struct TurnCase {
  bool mobile;
  bool turn;    // the orientation changes
  bool resize;  // the resolution changes
  int events;
};
class ScreenChangeTest : public SafeAreaTest, public testing::WithParamInterface<TurnCase> {};

TEST_P(ScreenChangeTest, RaisesOneEventPerChangeOfOrientationOrResolution) {
  const TurnCase c = GetParam();
  World().screen.isMobile = c.mobile;
  MakeFitted();
  Watch();
  World().RunFrames(1);
  if (c.turn) World().screen.orientation = ScreenOrientation::Portrait;
  if (c.resize) World().screen.SetSize(500, 1000);
  World().RunFrames(3);
  EXPECT_EQ(events, c.events);
}

INSTANTIATE_TEST_SUITE_P(Turns, ScreenChangeTest,
                         testing::Values(TurnCase{true, true, true, 1},  // a turn of the device, one frame
                                         TurnCase{true, true, false, 1}, TurnCase{true, false, true, 1},
                                         TurnCase{false, true, false, 0},  // orientation unseen off mobile
                                         TurnCase{false, true, true, 1}, TurnCase{true, false, false, 0}));

TEST_F(SafeAreaTest, ALaterScenesInstanceKeepsWhatTheFirstOneRecorded) {
  World().RegisterScene("Menu", [](engine::World& w) {
    SceneObject& o = w.CreateObject("SafeCanvas");
    o.AddComponent<Canvas>();
    o.AddComponent<UISafeAreaResize>();
  });
  World().RegisterScene("Bare", [](engine::World& w) { w.CreateObject("Nothing"); });
  World().OpenScene("Menu");
  World().RunFrames(1);
  Watch();
  World().LoadScene("Bare");
  World().RunFrames(1);
  World().screen.SetSize(500, 1000);  // unwatched: no instance in this scene
  World().RunFrames(1);
  EXPECT_EQ(events, 0);
  World().LoadScene("Menu");
  World().RunFrames(2);
  // Had the new instance recorded the screen, it would not see the change.
  EXPECT_EQ(events, 1);
}

TEST_F(SafeAreaTest, TheWatcherRoleMovesOnWhenTheFirstInstanceGoes) {
  RectTransform& first = MakeFitted();
  RectTransform& second = MakeFitted();
  Watch();
  World().RunFrames(1);
  World().Destroy(first.Object().transform.Parent()->Object());
  World().RunFrames(1);
  World().screen.SetSize(800, 600);
  World().screen.safeArea = {0, 0, 800, 500};
  World().RunFrames(1);
  EXPECT_EQ(events, 1);
  EXPECT_EQ(second.anchorMax, Vec2(1.0f, 500.0f / 600.0f));
}

}  // namespace
