// An achievement unlocked shows a toast at that moment, naming it; one already
// unlocked, or progress short of it, shows none. The toasts are no part of the
// game's state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/Content.h"
#include "content/services/AchievementToasts.h"
#include "engine/core/Core.h"
#include "engine/services/GameServices.h"
#include "engine/ui/Ui.h"
#include "game/results/GPGSIds.h"
#include "game/results/UINotificationMessage.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

class AchievementToastsTest : public testing_support::WorldTest {
 protected:
  AchievementToastsTest() {
    content::RegisterAll(World());
    World().OpenScene("Gameplay-Single");
    GameServices& services = Services();
    services.Activate();
    services.Authenticate([](SignInStatus) {});
    World().RunFrames(2);
  }
  GameServices& Services() { return World().GetSubsystem<GameServices>(); }
  SceneObject* ToastsRoot() {
    SceneObject* root = nullptr;
    for (Transform* t : World().Roots()) {
      if (t->Object().GetComponent<content::AchievementToasts>()) root = &t->Object();
    }
    return root;
  }
  // The texts of the achievement toasts on screen now.
  std::vector<std::string> Shown() {
    std::vector<std::string> texts;
    std::vector<UINotificationMessage*> messages;
    if (SceneObject* root = ToastsRoot()) root->GetComponentsInChildren(messages);
    for (UINotificationMessage* m : messages) {
      if (m->textMesh) texts.push_back(m->textMesh->Text());
    }
    return texts;
  }
  void Report(const char* id, double progress) {
    Services().ReportProgress(id, progress);
    World().RunFrames(3);
  }
};

TEST_F(AchievementToastsTest, AnUnlockShowsOneToastWithTheAchievementsNameAtThatMoment) {
  ASSERT_NE(ToastsRoot(), nullptr);
  EXPECT_TRUE(ToastsRoot()->presentationOnly);
  EXPECT_FALSE(ToastsRoot()->ActiveSelf()) << "put away between toasts: its canvas costs no layout";
  EXPECT_TRUE(Shown().empty());
  Report(GPGSIds::achievement_step_by_step, 40.0);
  EXPECT_TRUE(Shown().empty()) << "progress short of the unlock";
  Report(GPGSIds::achievement_step_by_step, 100.0);
  EXPECT_EQ(Shown(), std::vector<std::string>{content::AchievementToasts::Message("Step by step")});
  // It lives out its time and goes; the same achievement reported again is no news.
  World().RunSeconds(content::AchievementToasts::kSeconds + 0.5);
  EXPECT_TRUE(Shown().empty());
  EXPECT_FALSE(ToastsRoot()->ActiveSelf());
  Report(GPGSIds::achievement_step_by_step, 120.0);
  EXPECT_TRUE(Shown().empty()) << "already unlocked";
}

TEST_F(AchievementToastsTest, OneUnlockedInAnEarlierRunShowsNoToast) {
  Report(GPGSIds::achievement_eternal_rivals, 100.0);
  Restart();
  content::RegisterAll(World());
  World().OpenScene("Gameplay-Multi");
  Services().Activate();
  Services().Authenticate([](SignInStatus) {});
  World().RunFrames(2);
  Report(GPGSIds::achievement_eternal_rivals, 100.0);
  EXPECT_TRUE(Shown().empty());
  Report(GPGSIds::achievement_welcome_to_the_jungle, 100.0);
  EXPECT_EQ(Shown(), std::vector<std::string>{content::AchievementToasts::Message("Welcome to the jungle")});
}

TEST_F(AchievementToastsTest, AReportThatCannotBeStoredShowsNone) {
  Restart();
  content::RegisterAll(World());
  World().OpenScene("Gameplay-Single");
  World().RunFrames(2);  // never signed in: the report does not count
  Report(GPGSIds::achievement_step_by_step, 100.0);
  EXPECT_TRUE(Shown().empty());
}

}  // namespace
