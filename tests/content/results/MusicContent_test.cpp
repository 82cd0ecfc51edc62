// The game's music manager: the first one made loads the bank and plays for
// the whole run, later ones remove themselves; its thresholds climb in order.
#include <gmock/gmock.h>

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

class MusicContentTest : public testing_support::WorldTest {
 protected:
  AudioRecorder& Recorder() { return World().GetSubsystem<AudioEngine>().recorder; }
};

TEST_F(MusicContentTest, TheFirstManagerStartsTheMusicOnceAndOutlivesSceneLoads) {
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

TEST(MusicContentThresholds, ClimbInOrderAndLayerTwoComesEarly) {
  using namespace content::match;
  EXPECT_GT(kScoreToPlayLayer2, 0);  // 0 would put layer 4 on at the start of every match
  EXPECT_LT(kScoreToPlayLayer2, kScoreToPlayLayer3);
  EXPECT_LT(kScoreToPlayLayer3, kScoreToPlayLayer4);
  EXPECT_LE(kScoreToPlayLayer2, 30);  // half a minute of play at about one forward hop a second
}

}  // namespace
