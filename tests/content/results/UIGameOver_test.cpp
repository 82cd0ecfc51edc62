// The game-over screen: the result line and score for each way a match ends,
// highScore told 0 and then the result, the in-match widgets hidden, the music
// switched, one log line per match, the best score ever kept; the buttons'
// time scale, sounds and scene changes.
#include <gmock/gmock.h>

#include "content/ui/UiResources.h"
#include "engine/services/GameServices.h"
#include "game/results/GPGSIds.h"
#include "game/results/GameTimeScale.h"
#include "game/results/TimelineUITransition.h"
#include "tests/game/match/MatchScene.h"

using namespace engine;
using testing_support::MatchTest;

namespace {

// Ends matches by hand and checks what the game-over screen writes, logs, reports, plays and
// loads. A test opens a match, runs a frame, sets the score variables itself and calls Show, so
// the result depends on those numbers and not on play. Show works out the result, stores it in the
// high score and brings the panel in, and the buttons then start the game's time again. Timelines
// and fades run on real time, so tests can wait for them while the game is stopped.
class GameOverTest : public MatchTest {
 protected:
  GameOverTest() {
    content::RegisterUiResources(World());
    World().RegisterScene("MainMenu", [](engine::World& w) { w.CreateObject("Menu"); });
  }
  // Opens the scene, sets the scores as the board left them, and ends the match as the manager does.
  void EndMatch(const std::string& scene, std::uint32_t score1, std::uint32_t score2) {
    // Any name but the exact single-player one gets two characters, the wrongly cased name in a
    // later test included.
    OpenMatch(scene, scene == "Gameplay-Single" ? 1 : 2);
    World().RunFrames(1);
    p1.value = score1;
    p2.value = score2;
    // Drops what was written while the match was being set up, so the list holds Show's own
    // writes.
    highWrites.clear();
    // Stops game time before the screen is shown, the state the panel has to work in.
    GameTimeScale::EndMatch();
    gameOver->Show();
  }
  void Click(const Ref<Button>& button) { button->onClick.Raise(); }
  int Posts(const char* event) { return World().GetSubsystem<AudioEngine>().recorder.Count(AudioCall::Post, event); }
};

struct ResultCase {
  const char* scene;
  std::uint32_t p1, p2;
  const char* label;
  std::uint32_t high;
};

class GameOverResultTest : public GameOverTest, public testing::WithParamInterface<ResultCase> {};

TEST_P(GameOverResultTest, NamesTheResultAndStoresTheBestScoreOfTheMatch) {
  const ResultCase& c = GetParam();
  EndMatch(c.scene, c.p1, c.p2);
  EXPECT_EQ(gameOver->label->Text(), c.label);
  EXPECT_EQ(gameOver->score->Text(), std::to_string(c.high));
  EXPECT_EQ(high.Value(), c.high);
  // The order matters: a listener hears 0 first and then the result. A match that ends on 0 still
  // makes two writes, both 0.
  EXPECT_THAT(highWrites, testing::ElementsAre(0u, c.high));
  EXPECT_EQ(LogCount(std::string("Match over in ") + c.scene + ": " + c.label + " " + std::to_string(c.high)), 1);
  using Kind = GameServices::RequestKind;
  const auto progress = Requests(Kind::ReportProgress);
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(progress.back().id, GPGSIds::achievement_step_by_step);
  // A double holds any 32-bit number exactly, so even 4294967295 can be compared for equality.
  EXPECT_EQ(progress.back().value, static_cast<double>(c.high));
  const auto scores = Requests(Kind::ReportScore);
  ASSERT_EQ(scores.size(), 1u);
  EXPECT_EQ(scores[0].id, GPGSIds::leaderboard_brumble_board);
  EXPECT_EQ(scores[0].value, static_cast<double>(c.high));
}

// The single-player case of 12 and 99 gives 12, so the second score is left out there. In the
// two-player scene the larger score is stored, and equal scores are a tie. The last case uses the
// largest 32-bit value: read as signed it would be -1 and lose to 0.
INSTANTIATE_TEST_SUITE_P(Results, GameOverResultTest,
                         testing::Values(ResultCase{"Gameplay-Single", 12, 99, "¡Nice try!", 12},
                                         ResultCase{"Gameplay-Single", 0, 0, "¡Nice try!", 0},
                                         ResultCase{"Gameplay-Multi", 5, 5, "¡Tied game!", 5},
                                         ResultCase{"Gameplay-Multi", 7, 3, "¡Player 1 Wins!", 7},
                                         ResultCase{"Gameplay-Multi", 3, 7, "¡Player 2 Wins!", 7},
                                         ResultCase{"Gameplay-Multi", 0, 4294967295u, "¡Player 2 Wins!", 4294967295u}));

TEST_F(GameOverResultTest, OnlyTheExactSinglePlayerSceneNameCountsAsSinglePlayer) {
  // 9 against 4 names a winner, which the single-player scene would not do. GetParam must not be
  // called in this test, as it is not a parameterised one.
  EndMatch("gameplay-single", 9, 4);
  EXPECT_EQ(gameOver->label->Text(), "¡Player 1 Wins!");
}

TEST_F(GameOverTest, ShowSwitchesTheMusicHidesTheWidgetsAndSlidesThePanelIn) {
  EndMatch("Gameplay-Single", 3, 0);
  // Layer1 comes from the start of the match and GameOver from Show, with no other switch between
  // them.
  EXPECT_THAT(SwitchStates(), testing::ElementsAre("Layer1", "GameOver"));
  EXPECT_FALSE(scoreControl->Object().ActiveSelf());
  auto* sequencer = gameOver->Object().GetComponent<TimelineSequencer>();
  EXPECT_EQ(sequencer->playableAsset, &popupShow);
  World().RunSeconds(0.5);  // on real time, with the game stopped
  EXPECT_GE(sequencer->Time(), sequencer->Duration());
  EXPECT_EQ(Time::Scale(), 0.0f);
}

TEST_F(GameOverTest, TheBestScoreEverIsRaisedOnlyWhenBeatenAndShownBesideTheMatchs) {
  UIntVariable best;
  best.value = 10;
  OpenMatch("Gameplay-Single", 1);
  auto& bestLabel = Child(gameOver->Object(), "Best").AddComponent<TextLabel>();
  gameOver->bestScore = &best;
  gameOver->bestLabel = bestLabel;
  World().RunFrames(1);
  p1.value = 7;
  // 7 does not beat 10, so the variable and the plain line stay. The second Show, with 12, does
  // beat it, and must replace the line left by the first.
  gameOver->Show();
  EXPECT_EQ(best.Value(), 10u);
  EXPECT_EQ(bestLabel.Text(), "Best 10");
  p1.value = 12;
  gameOver->Show();
  EXPECT_EQ(best.Value(), 12u);
  EXPECT_EQ(bestLabel.Text(), "New best! 12");
  EXPECT_EQ(gameOver->score->Text(), "12");
}

// A match that beats the best ever says so, and with a sound as the panel
// comes in; one that does not shows the best plainly, in silence.
struct NewBestCase {
  // Equal to the best is not a new best: 10 against 10 stays plain and silent, as does 0 against
  // 0, while 1 against 0 counts.
  std::uint32_t bestBefore, score;
  const char* line;
  int sounds;
};

class GameOverNewBestTest : public GameOverTest, public testing::WithParamInterface<NewBestCase> {};

TEST_P(GameOverNewBestTest, ANewBestIsNamedAndHeardOnce) {
  const NewBestCase c = GetParam();
  UIntVariable best;
  best.value = c.bestBefore;
  OpenMatch("Gameplay-Single", 1);
  auto& bestLabel = Child(gameOver->Object(), "Best").AddComponent<TextLabel>();
  gameOver->bestScore = &best;
  gameOver->bestLabel = bestLabel;
  gameOver->newBestSfx = AudioEvent("Play_NewBest");
  World().RunFrames(1);
  p1.value = c.score;
  GameTimeScale::EndMatch();
  gameOver->Show();
  // By this call the first has already raised the best to 12, so 12 no longer beats it. The line,
  // the flag and the single sound must still come out as if Show had run once.
  gameOver->Show();  // the last two characters lost in one frame
  // The sound comes with the panel, so time has to pass before it is counted.
  World().RunSeconds(1.0);
  EXPECT_EQ(bestLabel.Text(), c.line);
  EXPECT_EQ(gameOver->NewBest(), c.sounds > 0);
  EXPECT_EQ(Posts("Play_NewBest"), c.sounds);
}

INSTANTIATE_TEST_SUITE_P(Bests, GameOverNewBestTest,
                         testing::Values(NewBestCase{10, 12, "New best! 12", 1}, NewBestCase{10, 10, "Best 10", 0},
                                         NewBestCase{10, 3, "Best 10", 0}, NewBestCase{0, 1, "New best! 1", 1},
                                         NewBestCase{0, 0, "Best 0", 0}));

TEST_F(GameOverTest, ThePanelComesInAfterItsRevealDelayOnRealTime) {
  OpenMatch("Gameplay-Single", 1);
  gameOver->revealDelay = 0.5f;
  World().RunFrames(1);
  GameTimeScale::EndMatch();
  gameOver->Show();
  auto* sequencer = gameOver->Object().GetComponent<TimelineSequencer>();
  // The two waits stand on either side of the 0.5 s delay: 0.4 s is too early for the panel, and
  // 0.6 s in total is past it.
  World().RunSeconds(0.4);
  EXPECT_NE(sequencer->playableAsset, &popupShow);  // the death is still being shown
  World().RunSeconds(0.2);
  EXPECT_EQ(sequencer->playableAsset, &popupShow);
  EXPECT_EQ(Time::Scale(), 0.0f);
}

TEST_F(GameOverTest, OnShownRunsAfterEverythingElse) {
  OpenMatch("Gameplay-Single", 1);
  World().RunFrames(1);
  p1.value = 5;
  // 99 is a value the match cannot produce here, so 5 proves both that the listener ran and that
  // it ran after the result was stored; the earlier write would have shown as 0.
  std::uint32_t highAtShown = 99;
  gameOver->onShown.Join([&] { highAtShown = high.Value(); });
  gameOver->Show();
  EXPECT_EQ(highAtShown, 5u);
}

TEST_F(GameOverTest, ReplaySetsTheTimeScaleAndReloadsTheSameSceneBehindTheFade) {
  EndMatch("Gameplay-Multi", 2, 1);
  // A copy of the handle is kept because the scene's name is the same before and after a replay. A
  // changed handle is what shows that the scene was built again.
  const Handle oldManager = manager.GetHandle();
  Click(gameOver->retryButton);
  // Checked right after the click: the game runs again at once, before the fade has loaded
  // anything.
  EXPECT_EQ(Time::Scale(), 1.0f);
  EXPECT_EQ(Posts("Play_Retry"), 1);
  EXPECT_EQ(gameOver->Object().GetComponent<TimelineSequencer>()->playableAsset, &popupHide);
  ASSERT_NE(TimelineUITransition::Instance(), nullptr);
  EXPECT_TRUE(TimelineUITransition::Instance()->IsFading());
  World().RunSeconds(0.2);
  EXPECT_EQ(World().ActiveSceneName(), "Gameplay-Multi");
  EXPECT_EQ(manager.GetHandle(), oldManager);  // still covering
  World().RunSeconds(1.0);
  EXPECT_EQ(World().ActiveSceneName(), "Gameplay-Multi");
  EXPECT_NE(manager.GetHandle(), oldManager);  // the scene was built again
  EXPECT_EQ(Time::Scale(), 1.0f);
}

TEST_F(GameOverTest, ExitSetsTheTimeScaleAndLoadsTheMainMenuBehindTheFade) {
  EndMatch("Gameplay-Single", 2, 0);
  Click(gameOver->exitButton);
  EXPECT_EQ(Time::Scale(), 1.0f);
  EXPECT_EQ(Posts("Play_Back"), 1);
  // The panel is sent out by the hide timeline as the fade begins, and the wait that follows is
  // long enough for the menu to be loaded.
  EXPECT_EQ(gameOver->Object().GetComponent<TimelineSequencer>()->playableAsset, &popupHide);
  World().RunSeconds(1.5);
  EXPECT_EQ(World().ActiveSceneName(), "MainMenu");
}

TEST_F(GameOverTest, TheLeaderboardButtonLetsTheGameRunAndOpensTheLeaderboard) {
  EndMatch("Gameplay-Single", 4, 0);
  int opened = 0;
  auto& services = GameServices::Current();
  const ListenerId id = services.onShowLeaderboard.Join([&] { ++opened; });
  Click(gameOver->leaderboardButton);
  World().RunFrames(2);
  // The listener holds a reference to the local count, so it is taken off before that count goes
  // out of scope.
  services.onShowLeaderboard.Leave(id);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(Requests(GameServices::RequestKind::ShowLeaderboard).size(), 1u);
  EXPECT_EQ(Posts("Play_Click"), 1);
  EXPECT_EQ(Time::Scale(), 1.0f);
  EXPECT_EQ(World().ActiveSceneName(), "Gameplay-Single");
  // Unlike the other two buttons, this one leaves the panel up and the scene in place, so the
  // player comes back to the result.
  EXPECT_EQ(gameOver->Object().GetComponent<TimelineSequencer>()->playableAsset, &popupShow);
}

TEST_F(GameOverTest, TheButtonsAreLetGoWhenTheScreenGoes) {
  OpenMatch("Gameplay-Single", 1);
  World().RunFrames(1);
  // Keeps its own reference to the button, so it can still be asked about after the screen that
  // held it is destroyed.
  Ref<Button> retry = gameOver->retryButton;
  EXPECT_EQ(retry->onClick.ListenerCount(), 1u);
  World().Destroy(gameOver->Object().GetComponent<UIGameOver>()->Object());
  World().RunFrames(1);
  EXPECT_FALSE(retry);  // the panel went with its buttons
}

}  // namespace
