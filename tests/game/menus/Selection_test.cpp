// An avatar held to join, on its own: the selection is told before the flag
// turns, the gauge never leaves 0..1, a reset empties it and clears the flag.
#include <gmock/gmock.h>

#include "engine/ui/Ui.h"
#include "game/menus/UISelectionHold.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

class SelectionHoldTest : public testing_support::WorldTest {
 protected:
  SelectionHoldTest() {
    SceneObject& o = World().CreateObject("Avatar");
    o.AddComponent<RectTransform>();
    auto& gauge = o.AddComponent<Image>();
    gauge.type = ImageType::Filled;
    gauge.SetFillAmount(0.0f);
    hold = &o.AddComponent<UISelectionHold>();
    hold->fillImage = gauge;
    hold->avatar = gauge;
    hold->fillSpeed = 2.0f;
    World().RunFrames(1);
  }
  float Fill() { return hold->fillImage->FillAmount(); }
  PointerEventData data;
  UISelectionHold* hold = nullptr;
};

TEST_F(SelectionHoldTest, TheSelectionIsToldBeforeTheFlagTurns) {
  std::vector<bool> flagWhenTold;
  hold->onSelected.Join([&] { flagWhenTold.push_back(hold->IsSelected()); });
  hold->OnPointerDown(data);
  World().RunSeconds(0.45);
  EXPECT_TRUE(flagWhenTold.empty());
  World().RunSeconds(0.1);  // fillSpeed 2: full after half a second
  EXPECT_EQ(flagWhenTold, std::vector<bool>{false});
  EXPECT_TRUE(hold->IsSelected());
  EXPECT_FALSE(hold->Enabled());
  EXPECT_FLOAT_EQ(Fill(), 1.0f);
  World().RunSeconds(1.0);
  EXPECT_EQ(flagWhenTold.size(), 1u);  // switched off: told once
}

TEST_F(SelectionHoldTest, TheGaugeStaysAtZeroWhenNotHeld) {
  World().RunSeconds(0.5);
  EXPECT_FLOAT_EQ(Fill(), 0.0f);
  hold->OnPointerDown(data);
  World().RunSeconds(0.2);
  hold->OnPointerUp(data);
  World().RunSeconds(1.0);
  EXPECT_FLOAT_EQ(Fill(), 0.0f);
}

TEST_F(SelectionHoldTest, AResetEmptiesTheGaugeAndClearsTheSelection) {
  hold->OnPointerDown(data);
  World().RunSeconds(0.6);
  ASSERT_TRUE(hold->IsSelected());
  hold->ResetAll();
  EXPECT_FALSE(hold->IsSelected());
  EXPECT_FALSE(hold->IsHold());
  EXPECT_TRUE(hold->Enabled());
  EXPECT_FLOAT_EQ(Fill(), 0.0f);
  World().RunSeconds(0.6);
  EXPECT_FALSE(hold->IsSelected());  // a reset avatar needs a new press
}

}  // namespace
