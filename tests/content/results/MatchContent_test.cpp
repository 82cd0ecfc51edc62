// The match's part of the real gameplay scenes: the manager watching the
// characters, the score labels, the hidden game-over panel shown on real time
// at the last death, the run-long music, the accent on the crests, and the
// score variables' save files.
#include <gmock/gmock.h>

#include <filesystem>
#include <vector>

#include "content/Content.h"
#include "content/match/MatchContent.h"
#include "content/match/MatchTuning.h"
#include "content/match/ScoreVariables.h"
#include "engine/audio/Audio.h"
#include "engine/render/Render.h"
#include "engine/ui/Ui.h"
#include "game/match/GameManager.h"
#include "game/match/UIScoreControl.h"
#include "game/results/MusicManager.h"
#include "game/results/UIGameOver.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// Runs the registered gameplay scenes and checks what a match sets up and what its last death
// changes in the labels, the panel, the music and the save files. The constructor puts the scores
// back to 0 and registers the content, so a test can open a scene at once. Scenes usually get a
// few frames before a test reads them or ends the match by destroying the characters. The panel
// helpers look the screen up afresh at each call, so they need an open scene that holds one.
class MatchContentTest : public testing_support::WorldTest {
 protected:
  MatchContentTest() {
    content::ScoreVariables& s = content::Scores();
    // The score variables live outside the world, so a value left by one test would reach the next
    // if it were not cleared here.
    for (auto* v : {&s.p1Score, &s.p2Score, &s.highScore, &s.bestScore}) v->value = 0;
    content::RegisterAll(World());
  }
  std::vector<SceneObject*> Players() {
    std::vector<SceneObject*> players;
    World().FindAllWithTag("Player", players);
    return players;
  }
  UIGameOver& Screen() { return *World().FindObjectOfType<UIGameOver>(); }
  float PanelAlpha() { return Screen().Object().GetComponent<CanvasGroup>()->alpha; }
  bool PanelCanvasOn() { return Screen().Object().GetComponentInParent<Canvas>()->Enabled(); }
  void KillAll() {
    // Players() has gathered the whole list before the first Destroy, so the search does not run
    // while characters are going. The frame after it gives the manager its chance to see that
    // nobody is left and to end the match.
    for (SceneObject* p : Players()) World().Destroy(*p);
    World().RunFrames(1);
  }
  std::string MusicState() {
    // Takes the latest switch call in the recorder and gives an empty string when there has been
    // none, so a test sees where the music ended up, not the states it passed through.
    const AudioRecord* last = World().GetSubsystem<AudioEngine>().recorder.Last(AudioCall::SetSwitch);
    return last ? std::string(last->state.View()) : "";
  }
};

TEST_F(MatchContentTest, AMatchStartsWithItsManagerScoreLabelsHiddenPanelAndGameplayMusic) {
  World().OpenScene("Gameplay-Multi");
  World().RunFrames(3);
  ASSERT_NE(World().FindObjectOfType<GameManager>(), nullptr);
  EXPECT_EQ(GameManager::Players().size(), 2u);
  auto* board = World().FindObjectOfType<UIScoreControl>();
  ASSERT_NE(board, nullptr);
  ASSERT_EQ(board->scores.size(), 2u);
  EXPECT_EQ(PanelAlpha(), 0.0f);
  EXPECT_FALSE(Screen().Object().GetComponent<CanvasGroup>()->blocksRaycasts);
  EXPECT_FALSE(PanelCanvasOn());  // nothing of it is laid out while hidden
  ASSERT_NE(MusicManager::Instance(), nullptr);
  EXPECT_EQ(MusicState(), "Layer1");
  EXPECT_EQ(World().GetSubsystem<AudioEngine>().recorder.Count(AudioCall::Post, "Play_Music"), 1);
}

TEST_F(MatchContentTest, TheCrestsWearTheAccentWhichTakesTheMatchsColour) {
  World().OpenScene("Gameplay-Single");
  World().RunFrames(1);
  const auto accent = content::AccentMaterial();
  std::vector<Renderer*> renderers;
  Players().front()->GetComponentsInChildren(renderers);
  bool worn = false;
  for (Renderer* r : renderers) {
    // Compares the material itself, not its colours: another material that looks the same would
    // not count as the accent.
    for (const auto& m : r->materials) worn |= m == accent;
  }
  EXPECT_TRUE(worn);
  const Color c = accent->GetColor(Material::kRedChannelColor);
  EXPECT_EQ(c.a, 1.0f);
  // Fails for pure white alone; 1, 1, 0.5 would pass, as one differing channel is enough.
  EXPECT_FALSE(c.r == 1.0f && c.g == 1.0f && c.b == 1.0f);
}

TEST_F(MatchContentTest, TheLastDeathStopsTheGameAndShowsThePanelOnRealTime) {
  World().OpenScene("Gameplay-Single");
  World().RunFrames(3);
  KillAll();
  EXPECT_EQ(Time::Scale(), 0.0f);
  EXPECT_EQ(Screen().label->Text(), "¡Nice try!");
  EXPECT_FALSE(World().FindObjectOfType<UIScoreControl>());  // turned off
  EXPECT_EQ(MusicState(), "GameOver");
  EXPECT_TRUE(PanelCanvasOn());
  // The game is stopped at scale 0, so this wait counts in real time. At 0.8 of the delay the
  // panel is still clear, though its canvas is on; the second wait brings the total to 1.8 delays,
  // by when it must be opaque.
  World().RunSeconds(content::match::kDeathRevealSeconds * 0.8);
  EXPECT_EQ(PanelAlpha(), 0.0f);  // the death shows first
  World().RunSeconds(content::match::kDeathRevealSeconds);
  EXPECT_EQ(PanelAlpha(), 1.0f);
  EXPECT_TRUE(Logged("Match over in Gameplay-Single: ¡Nice try! 0", LogLevel::Info));
}

TEST_F(MatchContentTest, InTheTwoPlayerSceneTheSurvivorsCameraTakesTheWholeScreen) {
  World().OpenScene("Gameplay-Multi");
  World().RunFrames(3);
  const std::vector<SceneObject*> players = Players();
  ASSERT_EQ(players.size(), 2u);
  World().Destroy(*players[0]);
  // Leaves time for the cameras to change over. The remaining brain must follow the survivor and
  // fill the rect 0, 0, 1, 1, while the scale of 1 shows that one death of two does not stop the
  // match.
  World().RunSeconds(1.5);
  std::vector<CameraBrain*> brains;
  World().FindObjectsOfType(brains);
  ASSERT_EQ(brains.size(), 1u);
  EXPECT_EQ(brains[0]->ActiveVirtualCamera()->Follow(), players[1]);
  const Rect r = brains[0]->OutputCamera()->rect;
  EXPECT_EQ(r.x, 0.0f);
  EXPECT_EQ(r.y, 0.0f);
  EXPECT_EQ(r.width, 1.0f);
  EXPECT_EQ(r.height, 1.0f);
  EXPECT_EQ(Time::Scale(), 1.0f);
}

TEST_F(MatchContentTest, TheScoresAreSavedAtTheEndAndTheBestIsReadBackInTheNextRun) {
  World().OpenScene("Gameplay-Single");
  World().RunFrames(2);
  content::Scores().bestScore.value = 0;
  content::Scores().p1Score.value = 0;
  KillAll();
  auto& best = content::Scores().bestScore;
  ASSERT_TRUE(std::filesystem::is_regular_file(best.finderPath()));
  ASSERT_TRUE(std::filesystem::is_regular_file(content::Scores().highScore.finderPath()));
  // Another run finds a better score saved by an earlier one.
  best.value = 41;
  best.SaveData();
  // Leaves the file as the one place 41 can come from; otherwise the check after the restart would
  // pass on the value still in memory.
  best.value = 0;
  Restart();
  content::RegisterAll(World());
  World().OpenScene("Gameplay-Single");
  EXPECT_EQ(best.Value(), 41u);
  World().RunFrames(2);
  KillAll();
  // This match ended on 0, below 41, so the best label keeps the old record beside the new score.
  EXPECT_EQ(Screen().bestLabel->Text(), "Best 41");
  EXPECT_EQ(Screen().score->Text(), "0");
}

TEST_F(MatchContentTest, ADamagedSaveFileIsLoggedAndTheScoreStays) {
  auto& best = content::Scores().bestScore;
  best.value = 9;
  best.SaveData();
  // Keeps the first 3 bytes, too few to be read back. The values tell the outcomes apart: 9 would
  // mean the save was still used, 0 that the score was reset, and 7 that it was left alone.
  std::filesystem::resize_file(best.finderPath(), 3);
  best.value = 7;
  World().OpenScene("Gameplay-Single");
  EXPECT_EQ(best.Value(), 7u);
  EXPECT_TRUE(Logged("\"Best Score\" could not be read"));
}

TEST_F(MatchContentTest, ASecondMatchKeepsTheFirstMusicManager) {
  World().OpenScene("Gameplay-Single");
  World().RunFrames(2);
  MusicManager* first = MusicManager::Instance();
  World().LoadScene("Gameplay-Multi");
  World().RunFrames(2);
  EXPECT_EQ(MusicManager::Instance(), first);
  std::vector<MusicManager*> all;
  World().FindObjectsOfType(all);
  EXPECT_EQ(all.size(), 1u);
  EXPECT_EQ(World().GetSubsystem<AudioEngine>().recorder.Count(AudioCall::Post, "Play_Music"), 1);
}

}  // namespace
