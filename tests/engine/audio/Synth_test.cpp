// The synthesiser's notes: pitch, glide, envelope and seeded noise.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/SoundBankDefinition.h"
#include "engine/audio/Synth.h"

using namespace engine;
using namespace engine::synth;

namespace {

// Upward zero crossings per second over [from, to) seconds.
double Frequency(const std::vector<float>& s, double from, double to) {
  int n = 0;
  // The window is turned into sample indices and not checked against the size, so it must lie
  // within s.
  const auto a = static_cast<std::size_t>(from * kAudioSampleRate), b = static_cast<std::size_t>(to * kAudioSampleRate);
  // Starts at a + 1 so that the pair never reaches back before the window. A sample of exactly
  // zero counts as already up, so a crossing that lands on it is counted once.
  for (std::size_t i = a + 1; i < b; ++i) n += s[i - 1] < 0 && s[i] >= 0;
  return n / (to - from);
}

float Peak(const std::vector<float>& s, double from, double to) {
  float p = 0;
  for (auto i = static_cast<std::size_t>(from * kAudioSampleRate); i < static_cast<std::size_t>(to * kAudioSampleRate);
       ++i) {
    p = std::max(p, std::abs(s[i]));
  }
  return p;
}

TEST(SynthTest, NotesHaveTheirPitchGlideAndEnvelope) {
  for (Wave wave : {Wave::Sine, Wave::Triangle, Wave::Square, Wave::Saw}) {
    std::vector<float> s;
    // Without attack or release the level holds from the first sample to the last, so the peak is
    // the level itself.
    Add(s, {.wave = wave, .duration = 1.0f, .frequency = 440, .level = 0.5f, .attack = 0, .release = 0});
    EXPECT_NEAR(Frequency(s, 0.0, 1.0), 440, 2) << static_cast<int>(wave);
    EXPECT_NEAR(Peak(s, 0.0, 1.0), 0.5f, 0.01f);
  }
  std::vector<float> glide;
  Add(glide, {.start = 0.5f, .duration = 1.0f, .frequency = 200, .glideTo = 800, .attack = 0, .release = 0});
  ASSERT_EQ(glide.size(), 3u * kAudioSampleRate / 2);  // grown to hold the note
  EXPECT_EQ(Peak(glide, 0.0, 0.5), 0.0f);
  // The expected values fit a glide by equal ratios: 200 * 4^0.05 is about 214 and 200 * 4^0.95
  // about 746. In a window of 0.1 s one crossing more or less shifts the result by 10 Hz, hence
  // the wide tolerances.
  EXPECT_NEAR(Frequency(glide, 0.5, 0.6), 215, 20);
  EXPECT_NEAR(Frequency(glide, 1.4, 1.5), 745, 40);

  std::vector<float> env;
  // At 1000 Hz even the 10 ms window holds ten periods, so each peak follows the envelope and not
  // the phase of the wave.
  Add(env, {.duration = 1.0f, .frequency = 1000, .level = 0.9f, .attack = 0.1f, .decay = 0.2f, .release = 0.2f});
  EXPECT_LT(Peak(env, 0.0, 0.02), 0.2f);            // rising
  EXPECT_NEAR(Peak(env, 0.29, 0.31), 0.3f, 0.02f);  // a third, one decay after the attack
  EXPECT_LT(Peak(env, 0.99, 1.0), 0.01f);           // released to nothing
}

TEST(SynthTest, NoiseRepeatsForItsSeedOnly) {
  std::vector<float> a, b, c;
  Add(a, {.wave = Wave::Noise, .duration = 0.1f, .seed = 7});
  Add(b, {.wave = Wave::Noise, .duration = 0.1f, .seed = 7});
  Add(c, {.wave = Wave::Noise, .duration = 0.1f, .seed = 8});
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  // Measured away from both ends, where the default attack and release could lower the level.
  EXPECT_GT(Peak(a, 0.02, 0.08), 0.4f);
}

}  // namespace
