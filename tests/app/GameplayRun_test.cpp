// A seeded headless run of each gameplay scene, with scripted presses,
// repeats its state hash exactly; the presses move the players (a different
// hash), and in the two-player scene each key set moves its own player.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "tests/app/RunLanehop.h"
#include "tests/support/TestWorld.h"

namespace {

using testing_support::TempDir;

class GameplayRunTest : public testing::Test {
 protected:
  std::string Hash(const char* scene, const std::vector<std::string>& presses) {
    std::vector<std::string> args{"--headless", "--scene", scene, "--seconds", "4", "--seed", "31", "--print-hash"};
    for (const std::string& p : presses) args.insert(args.end(), {"--press", p});
    const auto run = testing_support::RunLanehop(args, home.Path());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    std::smatch m;
    return std::regex_search(run.output, m, std::regex("state hash ([0-9a-f]{16})")) ? m[1].str() : "none";
  }
  TempDir home;
};

TEST_F(GameplayRunTest, ASeededRunWithScriptedPressesRepeatsItsHash) {
  const std::vector<std::string> hops{"W@0.5", "W@1.0", "D@1.5", "Up Arrow@2.0", "W@2.5"};
  for (const char* scene : {"Gameplay-Single", "Gameplay-Multi"}) {
    SCOPED_TRACE(scene);
    const std::string still = Hash(scene, {});
    const std::string hopped = Hash(scene, hops);
    EXPECT_NE(still, "none");
    EXPECT_NE(hopped, still);
    EXPECT_EQ(Hash(scene, hops), hopped);
  }
}

TEST_F(GameplayRunTest, InTheTwoPlayerSceneEachKeySetMovesItsOwnPlayer) {
  // The same hop by player 1 (W) and by player 2 (the up arrow) leaves different worlds.
  EXPECT_NE(Hash("Gameplay-Multi", {"W@0.5"}), Hash("Gameplay-Multi", {"Up Arrow@0.5"}));
  // In the one-player scene both are the same hop of the same character.
  EXPECT_EQ(Hash("Gameplay-Single", {"W@0.5"}), Hash("Gameplay-Single", {"Up Arrow@0.5"}));
}

}  // namespace
