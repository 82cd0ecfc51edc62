// The autoplay bot plays through the real input queue: it hops on and plays a
// match to its end (that it then presses replay is shown in the content tests,
// which end the match themselves); a bot's run records and replays exactly like
// a player's; it plays behind the idle main menu too.
#include <gmock/gmock.h>

#include <regex>

#include "tests/app/RunLanehop.h"
#include "tests/support/TestWorld.h"

namespace {

TEST(BotTest, TheBotPlaysAMatchToItsEndAndItsRunReplays) {
  testing_support::TempDir home;
  const std::string replay = (home.Path() / "bot.replay").string();
  const auto played = testing_support::RunLanehop({"--headless", "--scene", "Gameplay-Single", "--bot", "--seed", "3",
                                                   "--seconds", "60", "--print-hash", "--record", replay},
                                                  home.Path());
  ASSERT_EQ(played.exitCode, 0) << played.output;
  const std::regex matchOver("Match over in Gameplay-Single: [^\\n]* ([0-9]+)\\n");
  int matches = 0, best = 0;
  for (auto it = std::sregex_iterator(played.output.begin(), played.output.end(), matchOver);
       it != std::sregex_iterator(); ++it) {
    ++matches;
    best = std::max(best, std::stoi((*it)[1].str()));
  }
  EXPECT_GE(matches, 1) << "a match ends, and is logged\n" << played.output;
  EXPECT_GT(best, 5) << "the bot gets somewhere";

  const auto replayed = testing_support::RunLanehop({"--headless", "--replay", replay, "--print-hash"}, home.Path());
  EXPECT_EQ(replayed.exitCode, 0) << replayed.output;
  std::smatch a, b;
  ASSERT_TRUE(std::regex_search(played.output, a, std::regex("state hash ([0-9a-f]+)")));
  ASSERT_TRUE(std::regex_search(replayed.output, b, std::regex("state hash ([0-9a-f]+)")));
  EXPECT_EQ(a[1].str(), b[1].str());
}

// Left alone, the main menu shows the bot playing behind it until a key stops it; a seeded headless
// run repeats exactly, recorded or replayed.
TEST(BotTest, TheIdleMenusAttractPlayRepeatsItsHash) {
  testing_support::TempDir home;
  const std::string replay = (home.Path() / "menu.replay").string();
  std::vector<std::string> args = {"--headless", "--scene", "MainMenu",     "--seed",  "5",
                                   "--seconds",  "40",      "--print-hash", "--press", "Space@35"};
  const auto first = testing_support::RunLanehop(args, home.Path());
  args.insert(args.end(), {"--record", replay});
  const auto second = testing_support::RunLanehop(args, home.Path());
  const auto replayed = testing_support::RunLanehop({"--headless", "--replay", replay, "--print-hash"}, home.Path());
  ASSERT_EQ(first.exitCode, 0) << first.output;
  EXPECT_THAT(first.output, testing::HasSubstr("Attract play: the menu stood idle"));
  EXPECT_THAT(first.output, testing::HasSubstr("Attract play stopped by input"));
  auto hash = [](const testing_support::ProgramRun& run) {
    std::smatch m;
    return std::regex_search(run.output, m, std::regex("state hash ([0-9a-f]+)")) ? m[1].str() : run.output;
  };
  EXPECT_EQ(hash(second), hash(first));
  EXPECT_EQ(hash(replayed), hash(first)) << "the attract play replays too";
}

}  // namespace
