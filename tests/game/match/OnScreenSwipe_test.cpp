// The swipe control through the UI's pointer queue: a drag sends its offset
// over the range on release (capped at the range), a tap sends (0, 0) and
// then straight ahead, the knob follows within the range and comes back.
#include <gmock/gmock.h>

#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/Ui.h"
#include "game/match/OnScreenSwipe.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

constexpr const char* kPath = "OnScreen/Test";

class SwipeTest : public testing_support::WorldTest {
 protected:
  SwipeTest() {
    // A canvas of one unit per pixel, so local offsets are the pointer's pixels.
    SceneObject& canvas = World().CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    SceneObject& area = World().CreateObject("Area", &canvas.transform);
    area.AddComponent<RectTransform>().Stretch();
    SceneObject& knob = World().CreateObject("Knob", &area.transform);
    rect = &knob.AddComponent<RectTransform>();
    rect->anchoredPosition = {10.0f, 20.0f};
    rect->sizeDelta = {600.0f, 400.0f};
    knob.AddComponent<Image>().color = Color::Clear();
    swipe = &knob.AddComponent<OnScreenSwipe>();
    swipe->SetControlPath(kPath);
    InputAction& move = Input::System().AddAction("Move");
    move.AddBinding(InputBinding::Control(kPath));
    move.performed.Join([this](const InputContext& c) { performed.push_back(c.ReadValue()); });
    move.canceled.Join([this](const InputContext&) { ++canceled; });
    move.Enable();
    World().RunFrames(1);
  }
  void Pointer(PointerPhase phase, Vec2 at) {
    World().GetSubsystem<UiSystem>().QueuePointer(0, phase, at);
    World().RunFrames(1);
  }
  // Press at the knob's middle, drag by `offset` in two moves, release there.
  void Drag(Vec2 offset) {
    const Vec2 start{650.0f, 380.0f};
    Pointer(PointerPhase::Down, start);
    Pointer(PointerPhase::Move, start + offset * 0.5f);
    Pointer(PointerPhase::Move, start + offset);
    knobWhileDragging = rect->anchoredPosition;
    Pointer(PointerPhase::Up, start + offset);
    World().RunFrames(1);
  }
  RectTransform* rect = nullptr;
  OnScreenSwipe* swipe = nullptr;
  std::vector<Vec2> performed;
  int canceled = 0;
  Vec2 knobWhileDragging{0.0f};
};

struct DragCase {
  Vec2 offset;
  Vec2 knob;  // from the rest position, while dragging
  Vec2 sent;
};

class SwipeDragTest : public SwipeTest, public testing::WithParamInterface<DragCase> {};

TEST_P(SwipeDragTest, ADragSendsItsOffsetOverTheRangeOnRelease) {
  const DragCase c = GetParam();
  Drag(c.offset);
  EXPECT_NEAR(knobWhileDragging.x, 10.0f + c.knob.x, 1e-4f);
  EXPECT_NEAR(knobWhileDragging.y, 20.0f + c.knob.y, 1e-4f);
  ASSERT_EQ(performed.size(), 1u);
  EXPECT_NEAR(performed[0].x, c.sent.x, 1e-5f);
  EXPECT_NEAR(performed[0].y, c.sent.y, 1e-5f);
  EXPECT_EQ(rect->anchoredPosition, Vec2(10.0f, 20.0f));
  EXPECT_EQ(swipe->NewPos(), Vec2(0.0f));
}

INSTANTIATE_TEST_SUITE_P(Drags, SwipeDragTest,
                         testing::Values(DragCase{{30, 40}, {30, 40}, {0.6f, 0.8f}},
                                         DragCase{{100, 0}, {50, 0}, {1.0f, 0.0f}},
                                         DragCase{{-8, -6}, {-8, -6}, {-0.16f, -0.12f}}));

TEST_F(SwipeTest, ATapSendsNothingThenStraightAhead) {
  Drag({100, 0});  // leaves (1, 0) in the control
  performed.clear();
  Pointer(PointerPhase::Down, {650.0f, 380.0f});
  Pointer(PointerPhase::Up, {650.0f, 380.0f});
  World().RunFrames(1);
  EXPECT_EQ(canceled, 1);  // the (0, 0) of the release
  ASSERT_EQ(performed.size(), 1u);
  EXPECT_EQ(performed[0], Vec2(0.0f, 1.0f));
  EXPECT_EQ(Input::System().ControlValue(kPath), Vec2(0.0f, 1.0f));
}

TEST_F(SwipeTest, TwoEqualSwipesSendTwice) {
  Drag({0, 60});
  Drag({0, 60});
  EXPECT_EQ(performed, (std::vector<Vec2>{{0, 1}, {0, 1}}));
}

}  // namespace
