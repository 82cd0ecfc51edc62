// The game services through the whole game: the main menu signs in, a match
// reports its score at its end, and the game-over screen's leaderboard button
// shows the local leaderboard with that match marked.
#include <gtest/gtest.h>

#include <vector>

#include "content/Content.h"
#include "content/match/ScoreVariables.h"
#include "engine/input/Input.h"
#include "engine/services/GameServices.h"
#include "game/results/GPGSIds.h"
#include "game/results/UIGameOver.h"
#include "game/results/UIGameServicesScreen.h"
#include "tests/engine/services/ServicesMode.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// Plays from the main menu through a short match to the leaderboard, following one score from the
// board to the game services and their screen. The menu must be opened and run first, because
// sign-in happens there and decides whether the match is recorded. PlayAMatch then loads the
// gameplay scene, hops with queued keys and ends the match by destroying the characters, which
// leaves the game-over screen up for the test to use.
class ServicesFlowTest : public testing_support::WorldTest {
 protected:
  ServicesFlowTest() {
    content::ScoreVariables& s = content::Scores();
    for (auto* v : {&s.p1Score, &s.p2Score, &s.highScore, &s.bestScore}) v->value = 0;
    content::RegisterAll(World());
  }
  GameServices& Services() { return World().GetSubsystem<GameServices>(); }
  // A one-player match: a few hops forward, then the character is gone.
  void PlayAMatch() {
    World().LoadScene("Gameplay-Single");
    World().RunFrames(30);
    // Three hops forward, stepping right around a tree that stands in the way.
    Ref<SceneObject> player = World().FindWithTag("Player");  // empty once a car has hit it
    // Holds the key for 2 frames so that the press is seen, then waits 30 with it released so that
    // the hop can finish before a position is read.
    auto hop = [&](Key key) {
      Input::QueueKey(key, true);
      World().RunFrames(2);
      Input::QueueKey(key, false);
      World().RunFrames(30);
    };
    // The 12 tries bound the loop when the way stays blocked. A forward hop counts once z has
    // grown by more than 0.5; an unchanged z means something stood in the way, which costs a try
    // and a step to the right.
    for (int hops = 0, tries = 0; player && hops < 3 && tries < 12; ++tries) {
      const float z = player->transform.Position().z;
      hop(Key::W);
      if (player->transform.Position().z > z + 0.5f) {
        ++hops;
      } else {
        hop(Key::D);
      }
    }
    std::vector<SceneObject*> players;
    // Searches again by tag because the character may already be gone; an empty list then simply
    // destroys nothing.
    World().FindAllWithTag("Player", players);
    for (SceneObject* p : players) World().Destroy(*p);
    World().RunFrames(5);
  }
};

TEST_F(ServicesFlowTest, TheLeaderboardButtonAfterAMatchShowsItsScoreMarked) {
  ServicesModeGuard mode("");
  World().OpenScene("MainMenu");
  World().RunFrames(3);
  ASSERT_TRUE(Services().IsAuthenticated());
  EXPECT_TRUE(Logged("Authentication statuc: Success", LogLevel::Info));
  ASSERT_TRUE(Services().Achievement(GPGSIds::achievement_welcome_to_the_jungle).has_value());
  EXPECT_TRUE(Services().Achievement(GPGSIds::achievement_welcome_to_the_jungle)->unlocked);

  PlayAMatch();
  auto* gameOver = World().FindObjectOfType<UIGameOver>();
  ASSERT_NE(gameOver, nullptr);
  // Copied here as the one figure that the local leaderboard, the row on screen and the
  // achievement's progress must all match. It has to be above 0, or those checks could pass
  // without any hop having counted.
  const std::uint32_t score = content::Scores().highScore.Value();
  EXPECT_GT(score, 0u) << "the hops forward count";
  gameOver->leaderboardButton->onClick.Raise();
  World().RunFrames(2);

  UIGameServicesScreen* screen = UIGameServicesScreen::Instance();
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(screen->Showing(), UIGameServicesScreen::Page::Leaderboard);
  const auto mine = Services().ThisRunScore(GPGSIds::leaderboard_brumble_board);
  ASSERT_TRUE(mine.has_value());
  EXPECT_EQ(mine->score, score);
  EXPECT_EQ(mine->rank, 1);
  EXPECT_EQ(screen->scoreRows[0].score->Text(), std::to_string(score));
  // Compares the alpha alone, as the mark of this run's row.
  EXPECT_EQ(screen->scoreRows[0].background->color.a, screen->thisRunColor.a);
  const auto steps = Services().Achievement(GPGSIds::achievement_step_by_step);
  ASSERT_TRUE(steps.has_value());
  EXPECT_DOUBLE_EQ(steps->progress, score);
}

TEST_F(ServicesFlowTest, ACancelledSignInLeavesTheMatchUnrecorded) {
  // Set before the menu opens, since the menu's first frames already try to sign in.
  ServicesModeGuard mode("cancel");
  World().OpenScene("MainMenu");
  World().RunFrames(3);
  EXPECT_TRUE(Logged("Authentication statuc: Canceled", LogLevel::Info));
  PlayAMatch();
  EXPECT_TRUE(Services().TopScores(GPGSIds::leaderboard_brumble_board).empty());
  // Expects no entry at all, not a locked one: without a sign-in nothing was reported.
  EXPECT_FALSE(Services().Achievement(GPGSIds::achievement_welcome_to_the_jungle).has_value());
  // The screen still opens when signed out and explains itself with a note.
  World().FindObjectOfType<UIGameOver>()->leaderboardButton->onClick.Raise();
  World().RunFrames(2);
  EXPECT_EQ(UIGameServicesScreen::Instance()->note->Text(), "Not signed in: new results are not saved");
}

}  // namespace
