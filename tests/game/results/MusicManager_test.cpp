// The music manager: the first one made plays for the whole run and later ones
// remove themselves; the screens' states are switches on its object; the
// gameplay layers follow the leading score at exact thresholds.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "content/audio/GameAudio.h"
#include "content/match/MatchContent.h"
#include "content/match/MatchTuning.h"
#include "engine/audio/Audio.h"
#include "engine/core/Core.h"
#include "game/results/MusicManager.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

class MusicManagerTest : public testing_support::WorldTest {
 protected:
  AudioRecorder& Recorder() { return World().GetSubsystem<AudioEngine>().recorder; }
  std::vector<std::string> States() {
    std::vector<std::string> out;
    for (const auto& r : Recorder().Records()) {
      if (r.call == AudioCall::SetSwitch) out.emplace_back(r.state.View());
    }
    return out;
  }
  // A manager with the game's switches and the given thresholds, and no bank.
  MusicManager& MakeManager(std::int32_t layer2, std::int32_t layer3, std::int32_t layer4) {
    MusicManager* made = nullptr;
    World().Build([&] {
      const content::GameAudio& a = content::Sounds();
      auto& m = World().CreateObject("Music").AddComponent<MusicManager>();
      m.mainmenuSwitch = a.musicMenu;
      m.gameoverSwitch = a.musicGameOver;
      m.gameplayLayer1Switch = a.musicLayer1;
      m.gameplayLayer2Switch = a.musicLayer2;
      m.gameplayLayer3Switch = a.musicLayer3;
      m.gameplayLayer4Switch = a.musicLayer4;
      m.scoreToPlayLayer2 = layer2;
      m.scoreToPlayLayer3 = layer3;
      m.scoreToPlayLayer4 = layer4;
      made = &m;
    });
    return *made;
  }
};

TEST_F(MusicManagerTest, TheFirstManagerStartsTheMusicOnceAndOutlivesSceneLoads) {
  content::RegisterAudio(World());
  World().RegisterScene("A", [](engine::World& w) { content::AddMusicManager(w); });
  World().RegisterScene("B", [](engine::World& w) { content::AddMusicManager(w); });
  World().OpenScene("A");
  MusicManager* first = MusicManager::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(Recorder().Count(AudioCall::LoadBank, "Main"), 1);
  EXPECT_EQ(Recorder().Count(AudioCall::Post, "Play_Music", first->Object().GetHandle()), 1);
  EXPECT_TRUE(World().GetSubsystem<AudioEngine>().IsBankLoaded(content::Sounds().bank));

  World().LoadScene("B");
  World().RunFrames(2);
  EXPECT_EQ(MusicManager::Instance(), first);
  EXPECT_FALSE(first->IsDestroyed());
  std::vector<MusicManager*> all;
  World().FindObjectsOfType(all);
  EXPECT_THAT(all, testing::ElementsAre(first));  // the second removed itself
  EXPECT_EQ(Recorder().Count(AudioCall::LoadBank), 1);
  EXPECT_EQ(Recorder().Count(AudioCall::Post, "Play_Music"), 1);
}

TEST_F(MusicManagerTest, EachScreenStateIsASwitchOnTheManagersObject) {
  MusicManager& m = MakeManager(20, 50, 100);
  m.PlayMainMenuMusic();
  m.PlayGameplayMusic();
  m.PlayGameoverMusic();
  EXPECT_THAT(States(), testing::ElementsAre("Menu", "Layer1", "GameOver"));
  EXPECT_EQ(Recorder().Count(AudioCall::SetSwitch, "Music", m.Object().GetHandle()), 3);
}

struct ThresholdCase {
  const char* what;
  std::int32_t layer2, layer3, layer4;
  std::vector<std::uint32_t> scores;
  std::vector<std::string> states;
};

class MusicThresholdTest : public MusicManagerTest, public testing::WithParamInterface<ThresholdCase> {};

TEST_P(MusicThresholdTest, LayersFollowExactEqualityHighestFirst) {
  const ThresholdCase& c = GetParam();
  MusicManager& m = MakeManager(c.layer2, c.layer3, c.layer4);
  for (std::uint32_t s : c.scores) m.EvaluateGameplayMusic(s);
  EXPECT_EQ(States(), c.states) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MusicThresholdTest,
    testing::Values(ThresholdCase{"exact equality, every frame at the threshold",
                                  20,
                                  50,
                                  100,
                                  {0, 19, 20, 20, 21, 49, 50, 99, 100, 101},
                                  {"Layer2", "Layer2", "Layer3", "Layer4"}},
                    ThresholdCase{"a jump over a threshold never sets it", 20, 50, 100, {18, 25, 49, 57}, {}},
                    ThresholdCase{"equal thresholds: the higher layer wins", 30, 30, 100, {30}, {"Layer3"}},
                    ThresholdCase{"all equal: layer 4", 7, 7, 7, {7}, {"Layer4"}},
                    ThresholdCase{"negative thresholds never match, even the largest score",
                                  -1,
                                  -2147483647 - 1,
                                  -20,
                                  {0, 1, 4294967295u, 4294967276u},
                                  {}},
                    ThresholdCase{"thresholds left at 0: layer 4 on the first frame", 0, 0, 0, {0, 1}, {"Layer4"}}),
    [](const testing::TestParamInfo<ThresholdCase>& param) { return "Case" + std::to_string(param.index); });

TEST_F(MusicManagerTest, TheGamesThresholdsClimbInOrderAndLayerTwoComesEarly) {
  using namespace content::match;
  EXPECT_GT(kScoreToPlayLayer2, 0);  // 0 would put layer 4 on at the start of every match
  EXPECT_LT(kScoreToPlayLayer2, kScoreToPlayLayer3);
  EXPECT_LT(kScoreToPlayLayer3, kScoreToPlayLayer4);
  EXPECT_LE(kScoreToPlayLayer2, 30);  // half a minute of play at about one forward hop a second
}

TEST_F(MusicManagerTest, WithoutAManagerThereIsNoInstance) {
  EXPECT_EQ(MusicManager::Instance(), nullptr);
  MusicManager& m = MakeManager(1, 2, 3);
  EXPECT_EQ(MusicManager::Instance(), &m);
  World().Destroy(m.Object());
  World().RunFrames(1);
  EXPECT_EQ(MusicManager::Instance(), nullptr);
}

}  // namespace
