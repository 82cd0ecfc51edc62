// The pause panel and the slow motion share the time scale: resuming while
// the slow motion still runs gives a tenth, resuming after it ended during
// the pause gives full speed, and its end never resumes the paused game.
#include <gmock/gmock.h>

#include "game/menus/UIGameplaySettings.h"
#include "game/powerups/SlowMotionBehavior.h"
#include "tests/content/powerups/PowerUpScene.h"

using namespace engine;

namespace {

class PausePanelTest : public testing_support::PowerUpTest {
 protected:
  PausePanelTest() {
    BuildFloor();
    player = MakePlayer(1, {0.0f, testing_support::kRestHeight, 0.0f});
    panel = World().CreateObject("Pause").AddComponent<UIGameplaySettings>();
    Settle();
  }
  void StartSlowMotion(float seconds) {
    Velloran::SlowMotionBehavior slow("Slow Motion");
    slow.effectDuration = seconds;
    Give(*player, slow);
  }
  Ref<SceneObject> player;
  Ref<UIGameplaySettings> panel;
};

TEST_F(PausePanelTest, ResumingWhileTheSlowMotionRunsGivesATenth) {
  StartSlowMotion(2.0f);
  panel->OpenSettings();
  EXPECT_FLOAT_EQ(Time::Scale(), 0.0f);
  EXPECT_FLOAT_EQ(panel->BackupTime(), 0.1f);
  World().RunSeconds(1.0);
  panel->CloseSettings();
  EXPECT_FLOAT_EQ(Time::Scale(), 0.1f);
  World().RunSeconds(1.1);
  EXPECT_FLOAT_EQ(Time::Scale(), 1.0f);
}

TEST_F(PausePanelTest, ASlowMotionEndingDuringThePauseNeitherResumesItNorComesBackAfter) {
  StartSlowMotion(1.0f);
  panel->OpenSettings();
  World().RunSeconds(1.5);
  EXPECT_EQ(Holders(*player), 0);  // over, on real time
  EXPECT_FLOAT_EQ(Time::Scale(), 0.0f);
  panel->CloseSettings();
  EXPECT_FLOAT_EQ(Time::Scale(), 1.0f);
}

TEST_F(PausePanelTest, WithoutASlowMotionThePauseStopsAndResumesFullSpeed) {
  panel->OpenSettings();
  EXPECT_FLOAT_EQ(Time::Scale(), 0.0f);
  panel->CloseSettings();
  EXPECT_FLOAT_EQ(Time::Scale(), 1.0f);
}

}  // namespace
