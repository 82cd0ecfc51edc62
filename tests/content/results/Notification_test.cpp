// Toasts: in, shown and out at a quarter, a half and a quarter of their
// duration of real time, newest first, pooled with at most 20 kept free.
#include <gmock/gmock.h>

#include "content/ui/UiResources.h"
#include "engine/ui/Ui.h"
#include "game/results/UINotificationManager.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// Drives toasts through the notification manager and reads back their label anchors, their alpha
// and the pool's counts. A toast is taken from the pool, slides through the container and goes
// back to the pool as an inactive child, where the next toast can reuse it. The helpers find a
// message by its place among the container's children, and the newest is at 0, so an index means
// another toast once a new one is shown. Tests step frames or seconds to reach a chosen moment of
// the default toast, which lasts two seconds.
class NotificationTest : public testing_support::WorldTest {
 protected:
  NotificationTest() {
    // Must come before Instance(), which needs the registered resources to make the manager.
    content::RegisterUiResources(World());
    World().RunFrames(1);
    manager = UINotificationManager::Instance();
  }
  Transform& Container() { return manager->container->GetTransform(); }
  UINotificationMessage& Message(int sibling) {
    return *Container().Child(sibling).Object().GetComponent<UINotificationMessage>();
  }
  RectTransform& Label(int sibling) { return *Message(sibling).textMesh->GetRectTransform(); }
  float Alpha(int sibling) { return Message(sibling).Object().GetComponent<CanvasGroup>()->alpha; }
  UINotificationManager* manager = nullptr;
};

class ToastPaceTest : public NotificationTest, public testing::WithParamInterface<float> {};

TEST_P(ToastPaceTest, SlidesInHoldsAndSlidesOutOnRealTime) {
  // The same frame counts are used at normal speed, stopped and at a tenth, so a toast that
  // followed game time would fail the last two.
  Time::SetScale(GetParam());
  ASSERT_NE(manager, nullptr);
  manager->ShowMessage("You got <b>Ink</b>!");
  // This reference stays good to the end of the test: the message is freed into the pool, not
  // destroyed.
  RectTransform& label = Label(0);
  EXPECT_EQ(Message(0).textMesh->PlainText(), "You got Ink!");
  EXPECT_TRUE(Message(0).Object().ActiveSelf());

  World().RunFrames(27);  // 0.47 s: still coming in
  EXPECT_LT(label.anchorMin.x, 0.0f);
  EXPECT_GT(label.anchorMin.x, -1.0f);
  World().RunFrames(5);  // 0.55 s: in place
  EXPECT_EQ(label.anchorMin, Vec2(0, 0));
  EXPECT_EQ(label.anchorMax, Vec2(1, 1));
  EXPECT_FLOAT_EQ(Alpha(0), 1.0f);
  World().RunFrames(55);  // 1.47 s: still shown
  EXPECT_EQ(label.anchorMin, Vec2(0, 0));
  World().RunFrames(17);  // 1.75 s: leaving to the right, fading
  EXPECT_GT(label.anchorMin.x, 0.0f);
  EXPECT_LT(label.anchorMin.x, 1.0f);
  EXPECT_GT(Alpha(0), 0.0f);
  EXPECT_LT(Alpha(0), 1.0f);
  World().RunFrames(12);  // 1.95 s: not yet freed
  EXPECT_TRUE(Message(0).Object().ActiveSelf());
  World().RunFrames(6);  // 2.05 s: freed, back at rest
  EXPECT_FALSE(Message(0).Object().ActiveSelf());
  // Anchors from -1 to 0 put the label one container width to the left, ready to slide in again.
  // It left to the right, so this place shows it was put back and did not merely stop.
  EXPECT_EQ(label.anchorMin, Vec2(-1, 0));
  EXPECT_EQ(label.anchorMax, Vec2(0, 1));
  EXPECT_FLOAT_EQ(Alpha(0), 0.0f);
  EXPECT_EQ(manager->Pool()->CountInactive(), 1);
}

INSTANTIATE_TEST_SUITE_P(TimeScales, ToastPaceTest, testing::Values(1.0f, 0.0f, 0.1f));

TEST_F(NotificationTest, TheNewestToastComesFirstAmongItsSiblings) {
  manager->ShowMessage("first");
  World().RunFrames(1);
  manager->ShowMessage("second");
  EXPECT_EQ(Message(0).textMesh->Text(), "second");
  EXPECT_EQ(Message(1).textMesh->Text(), "first");
}

TEST_F(NotificationTest, TwentyOneToastsLeaveTwentyFreeAndDestroyOne) {
  // All 21 are asked for within one frame, so none is free to be reused and the pool has to make
  // 21 messages.
  for (int i = 0; i < 21; ++i) manager->ShowMessage("toast " + std::to_string(i));
  EXPECT_EQ(manager->Pool()->CountAll(), 21);
  EXPECT_EQ(Container().ChildCount(), 21);
  World().RunSeconds(2.2);
  // Of the 21 that come back, 20 fill the free list and the last is destroyed, which lowers the
  // total and the child count too.
  EXPECT_EQ(manager->Pool()->CountInactive(), 20);
  EXPECT_EQ(manager->Pool()->CountAll(), 20);
  EXPECT_EQ(Container().ChildCount(), 20);
}

TEST_F(NotificationTest, AZeroDurationToastJumpsThroughAndIsFreedWithinAFewFrames) {
  manager->ShowMessage("blink", 0.0f);
  EXPECT_EQ(Label(0).anchorMin, Vec2(0, 0));  // jumped to the shown place inside the call
  World().RunFrames(3);
  EXPECT_FALSE(Message(0).Object().ActiveSelf());
  EXPECT_EQ(manager->Pool()->CountInactive(), 1);
}

TEST_F(NotificationTest, AReusedMessageFadesInFromZero) {
  manager->ShowMessage("one");
  // Outlasts the two-second toast, so the message is free again. The total of 1 below proves that
  // the second toast reused it, and the low alpha that nothing of the first showing is left on it.
  World().RunSeconds(2.2);
  manager->ShowMessage("two");
  EXPECT_EQ(manager->Pool()->CountAll(), 1);
  EXPECT_LT(Alpha(0), 0.05f);
  EXPECT_EQ(Message(0).textMesh->Text(), "two");
}

struct LossCase {
  const char* when;
  int framesShown;  // frames of its toast before the message is destroyed; -1: while free
};
class MessageLossTest : public NotificationTest, public testing::WithParamInterface<LossCase> {};

TEST_P(MessageLossTest, AMessageDestroyedByHandIsForgottenByThePool) {
  const LossCase c = GetParam();
  manager->ShowMessage("doomed");
  // At 60 frames a second, 10 frames fall in the slide in, 60 in the hold and 110, about 1.8 s, in
  // the slide out. The case of -1 runs 130 frames, about 2.2 s, so the message is already back in
  // the pool.
  World().RunFrames(c.framesShown < 0 ? 130 : c.framesShown);
  World().Destroy(Message(0).Object());
  // Runs past the moment the lost toast would have ended, so a late step on the destroyed message
  // would show up here.
  World().RunSeconds(2.2);
  EXPECT_EQ(manager->Pool()->CountActive(), 0);
  if (c.framesShown >= 0) {
    EXPECT_EQ(manager->Pool()->CountAll(), 0);  // a free one is dropped when next taken
  }

  manager->ShowMessage("next");  // a new message, shown and freed as usual
  ASSERT_EQ(Container().ChildCount(), 1);
  EXPECT_EQ(Message(0).textMesh->Text(), "next");
  World().RunSeconds(2.2);
  // A total of 1 holds for the free case too: the destroyed message was dropped when this toast
  // asked for one, and a new one took its place.
  EXPECT_EQ(manager->Pool()->CountAll(), 1);
  EXPECT_EQ(manager->Pool()->CountInactive(), 1);
}

INSTANTIATE_TEST_SUITE_P(Moments, MessageLossTest,
                         testing::Values(LossCase{"entering", 10}, LossCase{"shown", 60}, LossCase{"leaving", 110},
                                         LossCase{"free", -1}),
                         [](const testing::TestParamInfo<LossCase>& p) { return std::string(p.param.when); });

TEST_F(NotificationTest, TheManagerSurvivesSceneLoadsAndToastsGoOn) {
  World().RegisterScene("Next", [](engine::World&) {});
  manager->ShowMessage("across");
  // The toast is on screen during the load. Its later return to the pool shows that its timing
  // went on in the new scene.
  World().LoadScene("Next");
  World().RunFrames(1);
  EXPECT_EQ(UINotificationManager::Instance(), manager);
  World().RunSeconds(2.2);
  EXPECT_EQ(manager->Pool()->CountInactive(), 1);
}

}  // namespace
