// A seeded run's state does not depend on the profile it runs on: the main
// menu signs in and unlocks the welcome achievement on a fresh profile, with a
// toast, and unlocks nothing on one that has it already; both hash the same.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "app/StateHash.h"
#include "content/Content.h"
#include "content/services/AchievementToasts.h"
#include "content/services/ServicesScreen.h"
#include "engine/core/Core.h"
#include "engine/services/GameServices.h"
#include "game/results/UINotificationMessage.h"
#include "tests/engine/services/ServicesMode.h"
#include "tests/support/TestWorld.h"

namespace {

engine::WorldOptions Options(const std::filesystem::path& dataDir) {
  engine::WorldOptions o;
  o.dataDir = dataDir;
  o.seed = 2;
  o.echoLog = false;
  o.captureLog = true;
  return o;
}

void UnlockEverything(const std::filesystem::path& dataDir) {
  engine::World world(Options(dataDir));
  content::RegisterAll(world);
  auto& services = world.GetSubsystem<engine::GameServices>();
  services.Activate();
  services.Authenticate([](engine::SignInStatus) {});
  world.RunFrames(2);
  for (const auto& a : content::AchievementTexts()) services.ReportProgress(a.id, 100.0);
  world.RunFrames(2);
  world.Shutdown();
}

struct MenuRun {
  std::uint64_t hash = 0;
  int toastsSeen = 0;  // frames with an achievement toast on screen
};

MenuRun RunMenu(const std::filesystem::path& dataDir) {
  engine::World world(Options(dataDir));
  content::RegisterAll(world);
  world.OpenScene("MainMenu");
  MenuRun run;
  std::vector<UINotificationMessage*> shown;
  for (int frame = 0; frame < 120; ++frame) {
    world.RunFrames(1);
    shown.clear();
    if (auto* toasts = world.FindObjectOfType<content::AchievementToasts>()) {
      toasts->Object().GetComponentsInChildren(shown);
    }
    run.toastsSeen += !shown.empty();
  }
  run.hash = app::StateHash(world);
  world.Shutdown();
  return run;
}

TEST(ProfileHashTest, AFreshProfileAndOneWithEveryAchievementGiveTheSameSeededState) {
  ServicesModeGuard mode("");
  testing_support::TempDir fresh, used;
  UnlockEverything(used.Path());
  const MenuRun first = RunMenu(fresh.Path());
  const MenuRun again = RunMenu(used.Path());
  EXPECT_GT(first.toastsSeen, 0) << "the fresh profile's welcome shows a toast";
  EXPECT_EQ(again.toastsSeen, 0);
  EXPECT_EQ(first.hash, again.hash);
}

}  // namespace
