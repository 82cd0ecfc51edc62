// Keyboard and gamepad focus: the arrows walk to the nearest element that
// way, Tab goes round in order, only what the pointer could press counts,
// Enter presses (down with the key, up with a click when it is let go),
// Escape presses the top-most element marked cancel, sliders move by a step.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Focusable.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;

namespace {

class FocusTest : public ui_testing::UiTest {
 protected:
  FocusTest() {
    canvas = &MakeCanvas();
    navigator = &canvas->Object().AddComponent<FocusNavigator>();
    // A column of three on the left, one to the right of the middle one.
    top = &AddButton("Top", {200, 450});
    middle = &AddButton("Middle", {200, 300});
    bottom = &AddButton("Bottom", {200, 150});
    side = &AddButton("Side", {600, 300});
    World().RunFrames(1);
  }
  Button& AddButton(const char* name, Vec2 at, Component* parent = nullptr) {
    auto& r = MakeRect(parent ? *parent : static_cast<Component&>(*canvas), name, {0, 0}, {0, 0}, {0.5f, 0.5f}, at,
                       {160, 80});
    r.Object().AddComponent<Image>();
    auto& b = r.Object().AddComponent<Button>();
    b.onClick.Join([this, name] { clicks.push_back(name); });
    return b;
  }
  void Key(engine::Key key, bool shift = false) {
    if (shift) Input::QueueKey(Key::LeftShift, true);
    Input::QueueKey(key, true);
    World().RunFrames(1);
    Input::QueueKey(key, false);
    if (shift) Input::QueueKey(Key::LeftShift, false);
    World().RunFrames(1);
  }
  std::string Focused() { return navigator->Focused() ? navigator->Focused()->name : ""; }
  Canvas* canvas = nullptr;
  FocusNavigator* navigator = nullptr;
  Button *top = nullptr, *middle = nullptr, *bottom = nullptr, *side = nullptr;
  std::vector<std::string> clicks;
};

TEST_F(FocusTest, NothingHasTheFocusUntilAKeyIsPressed) {
  EXPECT_EQ(navigator->Focused(), nullptr);
  EXPECT_FALSE(navigator->RingShown());
  Key(Key::Down);
  EXPECT_EQ(Focused(), "Top");
  EXPECT_TRUE(navigator->RingShown());
}

TEST_F(FocusTest, TheArrowsWalkToTheNearestElementThatWay) {
  Key(Key::Down);
  const std::pair<engine::Key, const char*> walk[] = {
      {Key::Down, "Middle"}, {Key::Right, "Side"}, {Key::Right, "Side"}, {Key::Left, "Middle"},
      {Key::Down, "Bottom"}, {Key::Up, "Middle"},  {Key::Up, "Top"},     {Key::Up, "Top"}};
  for (const auto& [key, expected] : walk) {
    Key(key);
    EXPECT_EQ(Focused(), expected) << KeyName(key);
  }
}

TEST_F(FocusTest, TheDpadWalksAsTheArrowsDo) {
  Input::QueueGamepadAdded(1, "Pad");
  World().RunFrames(1);
  for (const char* expected : {"Top", "Middle", "Bottom"}) {
    Input::QueueGamepadButton(1, GamepadButton::DpadDown, true);
    World().RunFrames(1);
    Input::QueueGamepadButton(1, GamepadButton::DpadDown, false);
    World().RunFrames(1);
    EXPECT_EQ(Focused(), expected);
  }
}

TEST_F(FocusTest, TabGoesRoundInOrderAndShiftTabBack) {
  for (const char* expected : {"Top", "Middle", "Bottom", "Side", "Top"}) {
    Key(Key::Tab);
    EXPECT_EQ(Focused(), expected);
  }
  Key(Key::Tab, true);
  EXPECT_EQ(Focused(), "Side");
}

TEST_F(FocusTest, OnlyWhatThePointerCouldPressTakesTheFocus) {
  middle->interactable = false;
  bottom->Object().SetActive(false);
  // A panel over the side button takes its presses, so it takes no focus either.
  auto& cover = MakeRect(*canvas, "Cover", {0, 0}, {0, 0}, {0.5f, 0.5f}, {600, 300}, {200, 120});
  cover.Object().AddComponent<Image>();
  World().RunFrames(1);
  for (const char* expected : {"Top", "Top"}) {
    Key(Key::Tab);
    EXPECT_EQ(Focused(), expected);
  }
  // The focused element going out of reach takes the focus with it.
  top->Object().SetActive(false);
  World().RunFrames(1);
  EXPECT_EQ(navigator->Focused(), nullptr);
}

// The navigator walks the elements as they come and go: one made after it
// takes the focus, a destroyed one never does, nor one under a group that
// lets the pointer through.
TEST_F(FocusTest, ElementsMadeAndDestroyedLaterAreWalkedAsTheyAre) {
  Button& late = AddButton("Late", {600, 450});
  auto& passThrough = MakeRect(*canvas, "PassThrough", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  passThrough.Object().AddComponent<CanvasGroup>().blocksRaycasts = false;
  AddButton("Hidden", {600, 150}, &passThrough);
  World().Destroy(middle->Object());
  World().RunFrames(1);
  std::vector<std::string> walked;
  for (int i = 0; i < 4; ++i) {
    Key(Key::Tab);
    walked.push_back(Focused());
  }
  EXPECT_THAT(walked, ::testing::ElementsAre("Top", "Bottom", "Side", "Late"));
  World().Destroy(late.Object());
  World().RunFrames(1);
  Key(Key::Tab);
  EXPECT_EQ(Focused(), "Top");
}

TEST_F(FocusTest, EnterPressesWhileHeldAndClicksWhenLetGo) {
  Key(Key::Tab);
  Input::QueueKey(Key::Enter, true);
  World().RunFrames(2);
  EXPECT_TRUE(top->IsPressed());
  EXPECT_TRUE(clicks.empty());
  Input::QueueKey(Key::Enter, false);
  World().RunFrames(1);
  EXPECT_FALSE(top->IsPressed());
  EXPECT_EQ(clicks, std::vector<std::string>{"Top"});
  Key(Key::Down);
  Key(Key::Space);
  EXPECT_EQ(clicks, (std::vector<std::string>{"Top", "Middle"}));
}

TEST_F(FocusTest, EscapePressesTheTopMostCancelAndNothingWithoutOne) {
  Key(Key::Escape);
  EXPECT_TRUE(clicks.empty());
  side->Object().AddComponent<Focusable>().cancel = true;
  auto& pause = bottom->Object().AddComponent<Focusable>();
  pause.cancel = true;
  pause.navigable = false;
  Key(Key::Escape);
  EXPECT_EQ(clicks, std::vector<std::string>{"Side"});
  side->Object().SetActive(false);
  World().RunFrames(1);
  Input::QueueGamepadAdded(1, "Pad");
  World().RunFrames(1);
  Input::QueueGamepadButton(1, GamepadButton::Start, true);
  World().RunFrames(1);
  EXPECT_EQ(clicks, (std::vector<std::string>{"Side", "Bottom"}));
  // Not navigable: the walk passes it by.
  for (int i = 0; i < 3; ++i) Key(Key::Tab);
  EXPECT_EQ(Focused(), "Top");
}

TEST_F(FocusTest, ASliderInFocusMovesByAStepWithLeftAndRight) {
  auto& r = MakeRect(*canvas, "Volume", {0, 0}, {0, 0}, {0.5f, 0.5f}, {600, 500}, {300, 40});
  r.Object().AddComponent<Image>();
  auto& slider = r.Object().AddComponent<Slider>();
  slider.SetValueWithoutNotify(0.5f);
  World().RunFrames(1);
  navigator->SetFocus(&r.Object());
  Key(Key::Right);
  EXPECT_FLOAT_EQ(slider.Value(), 0.6f);
  Key(Key::Left);
  Key(Key::Left);
  EXPECT_FLOAT_EQ(slider.Value(), 0.4f);
  Key(Key::Down);
  EXPECT_EQ(Focused(), "Side");
}

TEST_F(FocusTest, KeysTakenElsewhereThisFrameAreNotNavigation) {
  Input::System().ListenForNextKey([](engine::Key) { FocusNavigator::IgnoreKeysThisFrame(); });
  Key(Key::Down);
  EXPECT_EQ(navigator->Focused(), nullptr);
  Key(Key::Down);
  EXPECT_EQ(Focused(), "Top");
}

}  // namespace
