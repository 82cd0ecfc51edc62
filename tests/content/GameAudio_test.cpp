// The game's sound bank: it loads without a complaint, every authored event
// sounds, loops are seamless, and the music's layers keep one beat.
#include <gtest/gtest.h>

#include <cmath>

#include "content/Content.h"
#include "content/audio/GameAudio.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

class GameAudioTest : public testing_support::WorldTest {
 protected:
  GameAudioTest() { content::RegisterAll(World()); }
  // Synthesis takes a while in a debug build: the tests share one definition.
  static const SoundBankDefinition& Built() {
    static const SoundBankDefinition built = [] {
      SoundBankDefinition d;
      content::BuildMainBank(d);
      return d;
    }();
    return built;
  }
};

TEST_F(GameAudioTest, EveryAuthoredEventLoadsAndSounds) {
  const content::GameAudio& n = content::Sounds();
  ASSERT_TRUE(n.bank.Load());
  for (const auto& line : World().log.Captured()) EXPECT_LT(line.level, LogLevel::Warning) << line.text;

  SceneObject& o = World().CreateObject("Emitter");
  for (const AudioEvent* e : {&n.hop,    &n.land,   &n.splash, &n.carEngine,  &n.carHorn, &n.carHit,   &n.trainBell,
                              &n.pickup, &n.freeze, &n.ink,    &n.slowMotion, &n.swap,    &n.teleport, &n.click,
                              &n.back,   &n.play,   &n.retry,  &n.hold,       &n.release, &n.music}) {
    EXPECT_NE(e->Post(o), kInvalidPlayingId) << e->name;
  }
  EXPECT_FLOAT_EQ(AudioEngine::Current().GlobalParameter(n.musicVolume, -1.0f), 0.8f);
}

TEST_F(GameAudioTest, BankIsSynthesisedOnceAndTheSameEveryTime) {
  const SoundBankDefinition& a = Built();
  SoundBankDefinition b;
  content::BuildMainBank(b);
  ASSERT_EQ(a.sounds.size(), b.sounds.size());
  for (std::size_t i = 0; i < a.sounds.size(); ++i) {
    EXPECT_EQ(a.sounds[i].samples, b.sounds[i].samples) << a.sounds[i].name;
  }
}

TEST_F(GameAudioTest, LoopsJoinWithoutAJumpAndLayersShareTheirLength) {
  const SoundBankDefinition& d = Built();
  auto sound = [&](std::string_view name) -> const std::vector<float>& {
    for (const SoundData& s : d.sounds) {
      if (s.name == name) return s.samples;
    }
    ADD_FAILURE() << name;
    return d.sounds.front().samples;
  };
  const std::size_t layer = sound("music_layer1").size();
  EXPECT_EQ(layer, 8u * kAudioSampleRate);
  for (std::string_view name :
       {"car_engine", "music_menu", "music_gameover", "music_layer1", "music_layer2", "music_layer3", "music_layer4"}) {
    const auto& s = sound(name);
    if (name.starts_with("music_layer")) {
      EXPECT_EQ(s.size(), layer) << name;
    }
    // The step across the seam is no bigger than the steps inside the loop.
    float largest = 0.0f;
    for (std::size_t i = 1; i < s.size(); ++i) largest = std::max(largest, std::abs(s[i] - s[i - 1]));
    EXPECT_LE(std::abs(s.front() - s.back()), largest * 1.01f) << name;
  }
  // Each layer is louder than the one below it.
  float previous = 0.0f;
  for (std::string_view name : {"music_layer1", "music_layer2", "music_layer3", "music_layer4"}) {
    const auto& s = sound(name);
    double sum = 0;
    for (float x : s) sum += x * x;
    const auto rms = static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())));
    EXPECT_GT(rms, previous) << name;
    previous = rms;
  }
}

}  // namespace
