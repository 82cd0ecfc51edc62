// Pointer events routed to the top-most target: press, drag, release, click,
// canvas groups that block or let through, buttons and sliders.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "tests/engine/ui/UiFixture.h"

using namespace engine;
using testing::ElementsAre;
using ui_testing::UiTest;

namespace {

// Records every pointer event it receives, with the drag flag.
class Recorder : public Component,
                 public PointerDownHandler,
                 public PointerUpHandler,
                 public PointerClickHandler,
                 public DragHandler {
 public:
  std::vector<std::string>* log = nullptr;
  // All recorders of a test write to one shared list, so the list also shows the order of events
  // between objects. The flag is read at the moment of the event: a press gives "front:down", and
  // a release after a drag gives "front:up(drag)". `log` must be set before the first event, since
  // it is used without a null check.
  void Note(const char* what, const PointerEventData& d) {
    log->push_back(Object().name + ":" + what + (d.dragging ? "(drag)" : ""));
  }
  void OnPointerDown(PointerEventData& d) override { Note("down", d); }
  void OnPointerUp(PointerEventData& d) override { Note("up", d); }
  void OnPointerClick(PointerEventData& d) override { Note("click", d); }
  void OnBeginDrag(PointerEventData& d) override { Note("begin", d); }
  void OnDrag(PointerEventData& d) override { Note("drag", d); }
};

// Only clicks.
class ClickOnly : public Component, public PointerClickHandler {
 public:
  std::vector<std::string>* log = nullptr;
  void OnPointerClick(PointerEventData&) override { log->push_back(Object().name + ":click"); }
};

// Only drags, as a scrolling list does.
class DragOnly : public Component, public DragHandler {
 public:
  std::vector<std::string>* log = nullptr;
  void OnDrag(PointerEventData&) override { log->push_back(Object().name + ":drag"); }
};

// On the 800 by 600 screen `back` covers x 0 to 400 at full height, and `front` covers x 200 to
// 600 and y 150 to 450. They overlap for x 200 to 400 within that height, and the points used in
// the tests follow from these numbers.
class PointerTest : public UiTest {
 protected:
  // Two overlapping boxes: `back` (left half) and `front` (the middle), front drawn later.
  void SetUp() override {
    Canvas& canvas = MakeCanvas();
    back = &MakeRect(canvas, "back", {0, 0}, {0.5f, 1});
    back->Object().AddComponent<Image>();
    back->Object().AddComponent<Recorder>().log = &log;
    front = &MakeRect(canvas, "front", {0.25f, 0.25f}, {0.75f, 0.75f});
    front->Object().AddComponent<Image>();
    front->Object().AddComponent<Recorder>().log = &log;
  }
  std::vector<std::string> log;
  RectTransform* back = nullptr;
  RectTransform* front = nullptr;
};

// Each Tap runs a frame of its own, so its press and release are delivered before the next tap is
// queued. The last tap, at x 700, lies right of both boxes and must add nothing to the list.
TEST_F(PointerTest, ATapGoesToTheTopMostTargetUnderThePointer) {
  Tap({300, 300});  // both boxes: the front one
  Tap({100, 300});  // the back one only
  Tap({700, 50});   // nothing
  EXPECT_THAT(log, ElementsAre("front:down", "front:up", "front:click", "back:down", "back:up", "back:click"));
}

TEST_F(PointerTest, ADragPastTheThresholdIsFlaggedAndStillClicksOnItsOwnObject) {
  Pointer(PointerPhase::Down, {300, 300});
  Pointer(PointerPhase::Move, {305, 300});  // below the threshold: nothing yet
  // This is 30 across and 40 up from the press, so 50 pixels away, where the move before was only
  // 5. Crossing the threshold gives the begin and the first drag event from this single move. The
  // release is still inside `front`, which is why a click follows.
  Pointer(PointerPhase::Move, {330, 340});
  Pointer(PointerPhase::Up, {330, 340});
  World().RunFrames(1);
  EXPECT_THAT(
      log, ElementsAre("front:down", "front:begin(drag)", "front:drag(drag)", "front:up(drag)", "front:click(drag)"));
}

// The point (100, 100) is left of `front`, which starts at x 200, so only `back` lies under the
// release. `back` must stay out of the list, because it never got the press.
TEST_F(PointerTest, AReleaseElsewhereGoesToThePressedObjectWithoutAClick) {
  Pointer(PointerPhase::Down, {300, 300});
  Pointer(PointerPhase::Up, {100, 100});  // over `back`
  World().RunFrames(1);
  EXPECT_THAT(log, ElementsAre("front:down", "front:up"));
}

TEST_F(PointerTest, EventsReachTheNearestHandlerAboveAGraphicWithoutOne) {
  // The icon fills `front` and is drawn over it, so it is what the pointer hits. It has an Image
  // but no handler, so the events have to climb to its parent.
  RectTransform& icon = MakeRect(*front, "icon", {0, 0}, {1, 1});
  icon.Object().AddComponent<Image>();
  Tap({400, 300});
  EXPECT_THAT(log, ElementsAre("front:down", "front:up", "front:click"));
}

// The two presses overlap in time and end in the reverse order. With one shared press state, the
// second press would overwrite the first and `front` would lose its click. All four events are
// queued before one frame and come out in queue order.
TEST_F(PointerTest, PointersAreTrackedOnePerId) {
  Pointer(PointerPhase::Down, {300, 300}, 1);
  Pointer(PointerPhase::Down, {100, 100}, 2);
  Pointer(PointerPhase::Up, {100, 100}, 2);
  Pointer(PointerPhase::Up, {300, 300}, 1);
  World().RunFrames(1);
  EXPECT_THAT(log, ElementsAre("front:down", "back:down", "back:up", "back:click", "front:up", "front:click"));
}

struct GroupCase {
  bool blocksRaycasts;
  bool panelIsTarget;
  bool interactable;
  int clicks;  // on the button under the panel
};

class GroupRoutingTest : public UiTest, public testing::WithParamInterface<GroupCase> {};

TEST_P(GroupRoutingTest, AnOverlayPanelStopsThePointerUnlessItsGroupLetsItThrough) {
  const GroupCase c = GetParam();
  Canvas& canvas = MakeCanvas();
  // Both anchors sit at the centre, so the size delta is the whole size: the button covers x 300
  // to 500 and y 260 to 340, and the tap at (400, 300) hits its middle.
  RectTransform& buttonRect = MakeRect(canvas, "button", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 80});
  buttonRect.Object().AddComponent<Image>();
  auto& button = buttonRect.Object().AddComponent<Button>();
  int clicks = 0;
  button.onClick.Join([&] { ++clicks; });
  // Made after the button under the same canvas, the overlay is drawn above it, and it spans the
  // whole screen. Made first, it would lie below and could not stop the tap.
  RectTransform& overlay = MakeRect(canvas, "overlay", {0, 0}, {1, 1});
  auto& group = overlay.Object().AddComponent<CanvasGroup>();
  group.blocksRaycasts = c.blocksRaycasts;
  overlay.Object().AddComponent<Image>().raycastTarget = c.panelIsTarget;
  buttonRect.Object().AddComponent<CanvasGroup>().interactable = c.interactable;

  Tap({400, 300});
  EXPECT_EQ(clicks, c.clicks);
}

INSTANTIATE_TEST_SUITE_P(Groups, GroupRoutingTest,
                         testing::Values(GroupCase{true, true, true, 0},    // the panel takes the press
                                         GroupCase{false, true, true, 1},   // the group lets it through
                                         GroupCase{true, false, true, 1},   // the panel is no target
                                         GroupCase{false, true, false, 0})  // reached but not interactable
);

TEST_F(PointerTest, ADragTakenOverByAnotherObjectEndsThePressThere) {
  // A click-only button inside a draggable list: dragging moves the list and the button does not click.
  RectTransform& list = MakeRect(*front->ParentRect(), "list", {0.8f, 0}, {1, 0.5f});
  list.Object().AddComponent<DragOnly>().log = &log;
  RectTransform& item = MakeRect(list, "item", {0, 0}, {1, 1});
  item.Object().AddComponent<Image>();
  // The item handles clicks and the list handles drags, so a press here has two candidate
  // receivers. The plain tap below first shows that the item does click when no drag comes
  // between.
  item.Object().AddComponent<ClickOnly>().log = &log;
  Tap({700, 100});
  Pointer(PointerPhase::Down, {700, 100});
  Pointer(PointerPhase::Move, {700, 160});
  // The pointer is back where it was pressed, over the item again, so the missing click can only
  // come from the list having taken the drag.
  Pointer(PointerPhase::Up, {700, 100});
  World().RunFrames(1);
  EXPECT_THAT(log, ElementsAre("item:click", "list:drag"));
}

class SliderTest : public UiTest {
 protected:
  // The slider is 400 wide around the centre, so it runs from x 200 to x 600, and with a range of
  // 0 to 10 each 40 pixels are worth 1. The listener joins last, so `notified` holds nothing from
  // the setup.
  SliderTest() {
    Canvas& canvas = MakeCanvas();
    RectTransform& r = MakeRect(canvas, "slider", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 40});
    r.Object().AddComponent<Image>();
    slider = &r.Object().AddComponent<Slider>();
    slider->minValue = 0;
    slider->maxValue = 10;
    fill = &MakeRect(r, "fill", {0, 0}, {0, 1});
    slider->fillRect = fill;
    slider->onValueChanged.Join([this](float v) { notified.push_back(v); });
  }
  Slider* slider = nullptr;
  RectTransform* fill = nullptr;
  std::vector<float> notified;
};

// On a range of 10, the value 2.5 puts the right anchor of the fill at 0.25. Of the three calls
// only the last may notify, and it passes the clamped 10 rather than the 40 asked for.
TEST_F(SliderTest, SetWithoutNotifyMovesTheValueAndItsFillSilently) {
  slider->SetValueWithoutNotify(2.5f);
  EXPECT_FLOAT_EQ(slider->Value(), 2.5f);
  EXPECT_FLOAT_EQ(fill->anchorMax.x, 0.25f);
  slider->SetValue(2.5f);   // unchanged: no notification
  slider->SetValue(40.0f);  // clamped to the range
  EXPECT_THAT(notified, ElementsAre(10.0f));
}

TEST_F(SliderTest, ItsValueLabelReadsTheShareOfTheRange) {
  auto& label = MakeRect(*slider->Object().GetComponent<RectTransform>(), "value", {1, 0}, {1, 1})
                    .Object()
                    .AddComponent<TextLabel>();
  slider->valueLabel = label;
  // The third case pins the rounding: 6.666 of 10 is 66.66 percent, shown as 67%, where cutting
  // off would give 66%.
  const std::pair<float, const char*> cases[] = {{0.0f, "0%"}, {2.5f, "25%"}, {6.666f, "67%"}, {10.0f, "100%"}};
  for (const auto& [value, text] : cases) {
    slider->SetValueWithoutNotify(value);
    EXPECT_EQ(label.Text(), text) << value;
  }
}

// The press alone already sets a value: x 300 is 100 of 400 pixels along, so 2.5. Then x 500 gives
// 7.5, and x 900 is held at the end, 10. The release changes nothing and so must not notify.
TEST_F(SliderTest, PressAndDragSetTheValueFromThePointer) {
  Pointer(PointerPhase::Down, {300, 300});  // a quarter along
  Pointer(PointerPhase::Move, {500, 300});  // three quarters
  Pointer(PointerPhase::Move, {900, 300});  // beyond the end
  Pointer(PointerPhase::Up, {900, 300});
  World().RunFrames(1);
  EXPECT_THAT(notified, ElementsAre(2.5f, 7.5f, 10.0f));
}

}  // namespace
