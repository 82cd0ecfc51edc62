// The shared panel timelines leave a hidden pop-up out of the pointer's way
// and bring a shown one back whole.
#include <gmock/gmock.h>

#include "content/ui/UiResources.h"
#include "tests/game/results/PopupScene.h"

using namespace engine;
using testing_support::PopupTest;

namespace {

TEST_F(PopupTest, TheSharedPanelTimelinesLeaveAHiddenPanelOutOfThePointersWay) {
  popup->showBehavior = &content::PopupShowTimeline();
  popup->hideBehavior = &content::PopupHideTimeline();
  popup->Hide();
  World().RunSeconds(0.5);
  EXPECT_FLOAT_EQ(group->alpha, 0.0f);
  EXPECT_FALSE(group->blocksRaycasts);
  popup->Show();
  EXPECT_TRUE(group->blocksRaycasts);
  World().RunSeconds(0.5);
  EXPECT_FLOAT_EQ(group->alpha, 1.0f);
  EXPECT_EQ(popup->GetTransform().LocalScale(), Vec3(1, 1, 1));
}

}  // namespace
