// The music manager: the screens' states are switches on its object; the
// gameplay layers follow the leading score at exact thresholds.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Core.h"
#include "game/results/MusicManager.h"
#include "tests/game/results/MusicScene.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// Drives a music manager through its screen calls or a series of scores, then compares the switch
// states that the world's audio recorder noted, in order. A score sets a layer only when it equals
// that layer's threshold, and layer 4 is tried before 3 and 2. Nothing is set for other scores, so
// the list of states is usually shorter than the list of scores.
class MusicManagerTest : public testing_support::WorldTest {
 protected:
  AudioRecorder& Recorder() { return World().GetSubsystem<AudioEngine>().recorder; }
  std::vector<std::string> States() { return testing_support::MusicStates(World()); }
  // A manager with the game's switches and the given thresholds, and no bank.
  MusicManager& MakeManager(std::int32_t layer2, std::int32_t layer3, std::int32_t layer4) {
    MusicManager* made = nullptr;
    // The manager is made inside the callback, so its address is carried out through a captured
    // pointer.
    World().Build([&] { made = &testing_support::AddTestMusicManager(World(), layer2, layer3, layer4); });
    return *made;
  }
};

TEST_F(MusicManagerTest, EachScreenStateIsASwitchOnTheManagersObject) {
  MusicManager& m = MakeManager(20, 50, 100);
  m.PlayMainMenuMusic();
  // Gameplay starts on Layer1, which has no threshold of its own.
  m.PlayGameplayMusic();
  m.PlayGameoverMusic();
  EXPECT_THAT(States(), testing::ElementsAre("Menu", "Layer1", "GameOver"));
  // Counting by the object's handle proves that all three switches were set on the manager's own
  // object.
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
  // Scores are passed one after another as frames would pass them. A score of 20 given twice sets
  // Layer2 twice, as a repeated state is not filtered out.
  for (std::uint32_t s : c.scores) m.EvaluateGameplayMusic(s);
  EXPECT_EQ(States(), c.states) << c.what;
}

// In the negative case, -1 and -20 converted to unsigned would be 4294967295 and 4294967276, the
// very scores given, so a comparison after a plain conversion would match wrongly. The lowest
// 32-bit value is written as a subtraction because 2147483648 does not fit an int literal.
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

TEST_F(MusicManagerTest, WithoutAManagerThereIsNoInstance) {
  EXPECT_EQ(MusicManager::Instance(), nullptr);
  MusicManager& m = MakeManager(1, 2, 3);
  EXPECT_EQ(MusicManager::Instance(), &m);
  // From here m refers to a destroyed manager, so only Instance() is asked.
  World().Destroy(m.Object());
  World().RunFrames(1);
  EXPECT_EQ(MusicManager::Instance(), nullptr);
}

}  // namespace
