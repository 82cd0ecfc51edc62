#pragma once
// A small sound bank of plain tones for the audio tests, and a reader for the
// WAV files that the capture writes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "engine/audio/Audio.h"

namespace audio_test {

inline std::vector<float> Tone(float hz, float seconds, float level = 0.5f) {
  std::vector<float> s(static_cast<std::size_t>(seconds * engine::kAudioSampleRate));
  for (std::size_t i = 0; i < s.size(); ++i) {
    s[i] = level * std::sin(2.0f * 3.14159265f * hz * static_cast<float>(i) / engine::kAudioSampleRate);
  }
  return s;
}

// "Beep" (a 0.1 s one-shot), "Hum" (a loop), "Engine" (a detuned loop heard up to 10 units away), "Music" switched by
// group "Music" between "Calm" (220 Hz) and "Busy" (880 Hz); "MusicVolume" and "SFXVolume" drive the buses.
inline void BuildToneBank(engine::SoundBankDefinition& d) {
  using namespace engine;
  d.sounds = {
      {"beep", Tone(440, 0.1f)}, {"hum", Tone(330, 0.5f)}, {"calm", Tone(220, 1.0f)}, {"busy", Tone(880, 1.0f)}};
  d.events = {
      {.name = "Beep", .sound = "beep"},
      {.name = "Hum", .sound = "hum", .loop = true},
      {.name = "Engine", .sound = "hum", .loop = true, .maxDistance = 10.0f, .pitchVariation = 2.0f},
      {.name = "Music",
       .switchGroup = "Music",
       .cases = {{"Calm", "calm"}, {"Busy", "busy"}},
       .bus = AudioBus::Music,
       .loop = true,
       .positional = false,
       .crossfadeSeconds = 0.1f},
  };
  d.parameters = {{.name = "MusicVolume", .defaultValue = 1.0f, .drivesBusVolume = true, .bus = AudioBus::Music},
                  {.name = "SFXVolume", .defaultValue = 1.0f, .drivesBusVolume = true, .bus = AudioBus::Effects}};
}

// Interleaved stereo samples of a 16-bit stereo WAV file, as floats.
inline std::vector<float> ReadWav(const std::filesystem::path& path) {
  std::vector<float> out;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    ADD_FAILURE() << "no WAV at " << path;
    return out;
  }
  unsigned char header[44];
  if (std::fread(header, 1, 44, f) != 44) ADD_FAILURE() << "short WAV header";
  EXPECT_EQ(std::string(reinterpret_cast<char*>(header), 4), "RIFF");
  const std::uint32_t bytes =
      header[40] | header[41] << 8 | header[42] << 16 | static_cast<std::uint32_t>(header[43]) << 24;
  std::vector<std::int16_t> pcm(bytes / 2);
  EXPECT_EQ(std::fread(pcm.data(), 2, pcm.size(), f), pcm.size());
  std::fclose(f);
  out.reserve(pcm.size());
  for (std::int16_t s : pcm) out.push_back(static_cast<float>(s) / 32767.0f);
  return out;
}

struct Level {
  float rmsLeft = 0, rmsRight = 0, peak = 0;
  float Rms() const { return std::sqrt((rmsLeft * rmsLeft + rmsRight * rmsRight) / 2); }
};

// The level of the frames from `fromSeconds` to `toSeconds`.
inline Level Measure(const std::vector<float>& stereo, double fromSeconds, double toSeconds) {
  const auto from = static_cast<std::size_t>(fromSeconds * engine::kAudioSampleRate);
  const auto to = std::min(stereo.size() / 2, static_cast<std::size_t>(toSeconds * engine::kAudioSampleRate));
  double l = 0, r = 0;
  Level level;
  for (std::size_t i = from; i < to; ++i) {
    l += stereo[2 * i] * stereo[2 * i];
    r += stereo[2 * i + 1] * stereo[2 * i + 1];
    level.peak = std::max({level.peak, std::abs(stereo[2 * i]), std::abs(stereo[2 * i + 1])});
  }
  const double n = to > from ? static_cast<double>(to - from) : 1.0;
  level.rmsLeft = static_cast<float>(std::sqrt(l / n));
  level.rmsRight = static_cast<float>(std::sqrt(r / n));
  return level;
}

// Sign changes of the left channel per second: twice the frequency of a pure tone.
inline double Crossings(const std::vector<float>& stereo, double fromSeconds, double toSeconds) {
  const auto from = static_cast<std::size_t>(fromSeconds * engine::kAudioSampleRate);
  const auto to = std::min(stereo.size() / 2, static_cast<std::size_t>(toSeconds * engine::kAudioSampleRate));
  int n = 0;
  for (std::size_t i = from + 1; i < to; ++i) n += (stereo[2 * i - 2] < 0) != (stereo[2 * i] < 0);
  return n / (toSeconds - fromSeconds);
}

}  // namespace audio_test
