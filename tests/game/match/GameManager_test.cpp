// The match manager: the re-count at the end of the frame of each death, game
// over when no player is left, and in two-player matches the dead player's
// cameras going and the survivor's viewport widening over one second of game
// time; the shared material's random colour.
#include <gmock/gmock.h>

#include "game/results/GPGSIds.h"
#include "game/results/GameTimeScale.h"
#include "tests/game/match/MatchScene.h"

using namespace engine;
using testing_support::MatchTest;

namespace {

constexpr Rect kWhole{0, 0, 1, 1};
constexpr Rect kTop{0, 0.5f, 1, 0.5f};
constexpr Rect kBottom{0, 0, 1, 0.5f};

bool SameRect(const Rect& a, const Rect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

class GameManagerTest : public MatchTest {
 protected:
  int Shows() { return static_cast<int>(highWrites.size()) / 2; }  // Show writes highScore twice
  bool Alive(int i) { return static_cast<bool>(players[static_cast<std::size_t>(i)].character); }
  bool CamerasAlive(int i) {
    const auto& p = players[static_cast<std::size_t>(i)];
    return p.view && p.brain;
  }
  Rect SurvivorRect() { return players[1].camera->rect; }
  void Click(const Ref<Button>& button) { button->onClick.Raise(); }
};

TEST_F(GameManagerTest, CollectsThePlayersBeforeTheFirstFrame) {
  OpenMatch("Gameplay-Multi", 2);
  World().RunFrames(1);
  ASSERT_EQ(GameManager::Players().size(), 2u);
  EXPECT_EQ(GameManager::Players()[0].Get(), players[0].character.Get());
  EXPECT_EQ(GameManager::Players()[1].Get(), players[1].character.Get());
}

TEST_F(GameManagerTest, ATwoPlayerMatchReportsTheRivalsAchievementOncePerSceneStart) {
  using Kind = GameServices::RequestKind;
  OpenMatch("Gameplay-Single", 1);
  World().RunFrames(3);
  EXPECT_TRUE(Requests(Kind::ReportProgress).empty());
  OpenMatch("Gameplay-Multi", 2);
  World().RunFrames(3);
  auto reports = Requests(Kind::ReportProgress);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].id, GPGSIds::achievement_eternal_rivals);
  EXPECT_EQ(reports[0].value, 100.0);
  World().LoadScene("Gameplay-Multi");
  World().RunFrames(3);
  EXPECT_EQ(Requests(Kind::ReportProgress).size(), 2u);
}

TEST_F(GameManagerTest, PaintsTheSharedMaterialWithThreeDrawsOfTheRandomGenerator) {
  OpenMatch("Gameplay-Single", 1);
  RandomGenerator replay(options.seed);
  const float r = replay.Range(0.0f, 1.0f), g = replay.Range(0.0f, 1.0f), b = replay.Range(0.0f, 1.0f);
  World().RunFrames(1);
  ASSERT_TRUE(shader->HasColor(Material::kRedChannelColor));
  const Color c = shader->GetColor(Material::kRedChannelColor);
  EXPECT_EQ(c.r, r);
  EXPECT_EQ(c.g, g);
  EXPECT_EQ(c.b, b);
  EXPECT_EQ(c.a, 1.0f);
}

TEST_F(GameManagerTest, OnePlayerMatchEndsAtTheEndOfTheFrameOfTheDeath) {
  OpenMatch("Gameplay-Single", 1);
  World().RunFrames(3);
  KillInOneFrame({0});
  EXPECT_TRUE(GameManager::Players().empty());
  EXPECT_EQ(Time::Scale(), 0.0f);
  EXPECT_EQ(Shows(), 1);
  EXPECT_EQ(gameOver->label->Text(), "¡Nice try!");
  World().RunFrames(10);
  EXPECT_EQ(Shows(), 1);
  EXPECT_TRUE(SameRect(players[0].camera->rect, kWhole));
  EXPECT_TRUE(players[0].brain);  // the camera routine finds one brain and leaves it
}

TEST_F(GameManagerTest, FirstDeathOfTwoRemovesItsCamerasThenWidensTheSurvivorOverOneSecond) {
  OpenMatch("Gameplay-Multi", 2);
  World().RunFrames(3);
  KillInOneFrame({0});
  ASSERT_EQ(GameManager::Players().size(), 1u);
  EXPECT_EQ(GameManager::Players()[0].Get(), players[1].character.Get());
  EXPECT_EQ(Time::Scale(), 1.0f);
  EXPECT_EQ(Shows(), 0);
  // The re-count waits one more frame end, then the camera routine one more.
  World().RunFrames(1);
  EXPECT_TRUE(CamerasAlive(0));
  World().RunFrames(1);
  EXPECT_FALSE(CamerasAlive(0));
  EXPECT_TRUE(CamerasAlive(1));
  EXPECT_TRUE(SameRect(SurvivorRect(), kBottom));
  // The widening starts at the next frame's end with the unchanged rectangle.
  World().RunFrames(1);
  EXPECT_TRUE(SameRect(SurvivorRect(), kBottom));
  World().RunFrames(30);  // half a second of game time
  EXPECT_NEAR(SurvivorRect().height, 0.75f, 1e-4f);
  EXPECT_NEAR(SurvivorRect().y, 0.0f, 1e-6f);
  int more = 0;
  while (!SameRect(SurvivorRect(), kWhole) && more < 100) {
    World().RunFrames(1);
    ++more;
  }
  // One second of game time from the start, give or take the float sum of the frames.
  EXPECT_GE(30 + more, 60);
  EXPECT_LE(30 + more, 61);
  EXPECT_EQ(Shows(), 0);
}

TEST_F(GameManagerTest, SecondDeathEndsTheMatchAndLeavesTheCamerasAlone) {
  OpenMatch("Gameplay-Multi", 2);
  World().RunFrames(3);
  KillInOneFrame({1});
  World().RunSeconds(2.0);
  ASSERT_TRUE(SameRect(players[0].camera->rect, kWhole));
  KillInOneFrame({0});
  EXPECT_EQ(Time::Scale(), 0.0f);
  EXPECT_EQ(Shows(), 1);
  World().RunFrames(10);
  EXPECT_TRUE(CamerasAlive(0));
  EXPECT_TRUE(SameRect(players[0].camera->rect, kWhole));
}

TEST_F(GameManagerTest, BothDeathsInOneFrameShowTheScreenTwiceAndKeepBothCameras) {
  OpenMatch("Gameplay-Multi", 2);
  World().RunFrames(3);
  KillInOneFrame({0, 1});
  EXPECT_EQ(Time::Scale(), 0.0f);
  EXPECT_EQ(Shows(), 2);
  EXPECT_THAT(highWrites, testing::ElementsAre(0u, 0u, 0u, 0u));
  World().RunFrames(10);
  EXPECT_TRUE(CamerasAlive(0));
  EXPECT_TRUE(CamerasAlive(1));
  EXPECT_TRUE(SameRect(players[0].camera->rect, kTop));
  EXPECT_TRUE(SameRect(players[1].camera->rect, kBottom));
  EXPECT_EQ(LogCount("Match over in Gameplay-Multi"), 1);
}

TEST_F(GameManagerTest, BothDeathsInOneFrameEndOneMatchWithOneReportAndOneBestKept) {
  UIntVariable best;
  best.value = 3;
  int bestWrites = 0, shownRaises = 0;
  best.onValueChange.Join([&](const std::uint32_t&) { ++bestWrites; });
  OpenMatch("Gameplay-Multi", 2);
  gameOver->bestScore = &best;
  gameOver->onShown.Join([&] { ++shownRaises; });
  World().RunFrames(3);
  scoreControl->SetEnabled(false);  // the scores as the board last wrote them
  p1.value = 8;
  p2.value = 5;
  KillInOneFrame({0, 1});
  EXPECT_EQ(Shows(), 2);
  using Kind = engine::GameServices::RequestKind;
  EXPECT_EQ(Requests(Kind::ReportScore).size(), 1u);
  int stepReports = 0;
  for (const auto& r : Requests(Kind::ReportProgress)) stepReports += r.id == GPGSIds::achievement_step_by_step;
  EXPECT_EQ(stepReports, 1);
  EXPECT_EQ(best.Value(), 8u);
  EXPECT_EQ(bestWrites, 1);
  EXPECT_EQ(shownRaises, 1);  // the scores are saved once
}

TEST_F(GameManagerTest, SecondDeathBeforeTheCameraTestLeavesBothCameras) {
  OpenMatch("Gameplay-Multi", 2);
  World().RunFrames(3);
  KillInOneFrame({0});
  KillInOneFrame({1});  // the first camera routine makes its test one frame later
  EXPECT_EQ(Shows(), 1);
  World().RunFrames(10);
  EXPECT_TRUE(CamerasAlive(0));
  EXPECT_TRUE(CamerasAlive(1));
  EXPECT_TRUE(SameRect(players[1].camera->rect, kBottom));
}

TEST_F(GameManagerTest, LastDeathWhileWideningHaltsTheWideningWhereItIs) {
  OpenMatch("Gameplay-Multi", 2);
  World().RunFrames(3);
  KillInOneFrame({0});
  World().RunFrames(3 + 30);
  const Rect halfway = SurvivorRect();
  ASSERT_GT(halfway.height, 0.55f);
  ASSERT_LT(halfway.height, 0.95f);
  KillInOneFrame({1});
  EXPECT_EQ(Time::Scale(), 0.0f);
  World().RunFrames(1);  // the step of the next frame still shows the last frame's game time
  const Rect stopped = SurvivorRect();
  World().RunSeconds(3.0);
  EXPECT_TRUE(SameRect(SurvivorRect(), stopped));
  EXPECT_LT(SurvivorRect().height, 1.0f);
}

TEST_F(GameManagerTest, WideningUnderSlowMotionTakesTenSeconds) {
  OpenMatch("Gameplay-Multi", 2);
  World().RunFrames(3);
  GameTimeScale::StartSlowMotion();
  KillInOneFrame({0});
  World().RunFrames(3);
  World().RunSeconds(9.9);
  EXPECT_LT(SurvivorRect().height, 1.0f);
  EXPECT_GT(SurvivorRect().height, 0.98f);
  World().RunSeconds(0.2);
  EXPECT_TRUE(SameRect(SurvivorRect(), kWhole));
}

TEST_F(GameManagerTest, TheEndOfASlowMotionNeverResumesAFinishedMatch) {
  OpenMatch("Gameplay-Single", 1);
  World().RunFrames(3);
  GameTimeScale::StartSlowMotion();
  KillInOneFrame({0});
  EXPECT_EQ(Time::Scale(), 0.0f);
  GameTimeScale::EndSlowMotion();
  World().RunFrames(2);
  EXPECT_EQ(Time::Scale(), 0.0f);
  Click(gameOver->leaderboardButton);  // the screen's buttons let the game run again
  EXPECT_EQ(Time::Scale(), 1.0f);
}

TEST_F(GameManagerTest, ClosingTheSceneEndsNoMatch) {
  OpenMatch("Gameplay-Single", 1);
  World().RegisterScene("Other", [](engine::World& w) { w.CreateObject("other"); });
  World().RunFrames(2);
  World().LoadScene("Other");
  World().RunFrames(3);
  EXPECT_EQ(Shows(), 0);
  EXPECT_EQ(Time::Scale(), 1.0f);
}

}  // namespace
