// A headless run writes its sound to a WAV file: a scripted hop on the
// playground is heard at its moment, and a run without one stays silent.
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "tests/app/RunLanehop.h"
#include "tests/support/TestWorld.h"

namespace {

struct Pcm {
  int rate = 0;
  int channels = 0;
  std::vector<std::int16_t> samples;  // interleaved
};

// Reads a 16-bit PCM WAV file, walking its chunks as any player would.
Pcm ReadWav(const std::filesystem::path& path) {
  Pcm pcm;
  const auto bytes = testing_support::ReadBack(path);
  if (!bytes || bytes->size() < 12 || bytes->compare(0, 4, "RIFF") != 0 || bytes->compare(8, 4, "WAVE") != 0) {
    return pcm;
  }
  auto u32 = [&](std::size_t at) {
    std::uint32_t v;
    std::memcpy(&v, bytes->data() + at, 4);
    return v;
  };
  for (std::size_t at = 12; at + 8 <= bytes->size();) {
    const std::string id = bytes->substr(at, 4);
    const std::uint32_t size = u32(at + 4);
    if (id == "fmt ") {
      std::uint16_t channels;
      std::memcpy(&channels, bytes->data() + at + 10, 2);
      pcm.channels = channels;
      pcm.rate = static_cast<int>(u32(at + 12));
    } else if (id == "data") {
      const std::size_t n = std::min<std::size_t>(size, bytes->size() - at - 8) / 2;
      pcm.samples.resize(n);
      std::memcpy(pcm.samples.data(), bytes->data() + at + 8, n * 2);
    }
    at += 8 + size + (size & 1u);
  }
  return pcm;
}

// Root-mean-square level, 0..1 of full scale, over [from, to) seconds.
double Level(const Pcm& pcm, double from, double to) {
  const auto begin = static_cast<std::size_t>(from * pcm.rate) * static_cast<std::size_t>(pcm.channels);
  const auto end = std::min(pcm.samples.size(), static_cast<std::size_t>(to * pcm.rate) * pcm.channels);
  double sum = 0.0;
  for (std::size_t i = begin; i < end; ++i) sum += static_cast<double>(pcm.samples[i]) * pcm.samples[i];
  return end > begin ? std::sqrt(sum / static_cast<double>(end - begin)) / 32768.0 : 0.0;
}

TEST(SoundCaptureTest, AScriptedHopIsHeardAtItsMomentAndOnlyThen) {
  testing_support::TempDir home;
  auto capture = [&](const std::vector<std::string>& extra) {
    const auto wav = home.Path() / "hop.wav";
    std::vector<std::string> args{"--headless", "--scene", "Playground", "--seconds", "5", "--audio-out", wav.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    const auto run = testing_support::RunLanehop(args, home.Path());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    return ReadWav(wav);
  };
  const Pcm hop = capture({"--press", "W@1"});
  ASSERT_EQ(hop.channels, 2);
  ASSERT_GT(hop.rate, 0);
  EXPECT_NEAR(static_cast<double>(hop.samples.size()) / hop.channels / hop.rate, 5.0, 0.05);
  EXPECT_LT(Level(hop, 0.0, 0.95), 1e-4) << "nothing sounds before the hop";
  EXPECT_GT(Level(hop, 1.0, 1.4), 0.01) << "the hop is audible";

  const Pcm still = capture({});
  EXPECT_LT(Level(still, 0.0, 5.0), 1e-4);
}

// A busy two-player match (hops, traffic, pickups, deaths over the music)
// never reaches full scale: the sum is limited smoothly, not clipped.
TEST(SoundCaptureTest, ABusyMatchHasNoSampleAtFullScale) {
  testing_support::TempDir home;
  const auto wav = home.Path() / "match.wav";
  const auto run = testing_support::RunLanehop({"--headless", "--scene", "Gameplay-Multi", "--bot", "--seed", "4",
                                                "--seconds", "30", "--audio-out", wav.string()},
                                               home.Path());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const Pcm mix = ReadWav(wav);
  ASSERT_FALSE(mix.samples.empty());
  int atFullScale = 0, peak = 0;
  for (const std::int16_t s : mix.samples) {
    atFullScale += s >= 32767 || s <= -32767;
    peak = std::max(peak, std::abs(static_cast<int>(s)));
  }
  EXPECT_EQ(atFullScale, 0) << "peak " << peak;
  EXPECT_GT(Level(mix, 0.0, 30.0), 0.02) << "the match is heard";
}

// A capture that cannot be completed (the disk fills: here a file size limit)
// leaves neither a half file nor its temporary file; the run goes on to its end
// and then fails, saying so.
TEST(SoundCaptureTest, AFullDiskLeavesNoHalfCaptureBehind) {
  testing_support::TempDir home;
  const auto wav = home.Path() / "long.wav";
  // 64 KiB of file at most; SIGXFSZ ignored, so a write past it fails with EFBIG as on a full disk.
  const auto run = testing_support::RunProgram(
      "/bin/bash",
      {"-c", "ulimit -f 64 && trap '' XFSZ && exec \"$0\" \"$@\"", LANEHOP_BINARY, "--headless", "--scene",
       "Playground", "--seconds", "3", "--audio-out", wav.string()},
      home.Path());
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_THAT(run.output, testing::HasSubstr("Finished after 180 frames"));
  EXPECT_THAT(run.output, testing::HasSubstr("The audio capture was not written"));
  EXPECT_THAT(run.output, testing::HasSubstr("the sound could not be written to"));
  EXPECT_FALSE(std::filesystem::exists(wav));
  for (const auto& e : std::filesystem::directory_iterator(home.Path())) {
    EXPECT_EQ(e.path().filename().string().find("long.wav."), std::string::npos) << e.path();
  }
}

// A path that is not a regular file is never replaced by the capture.
TEST(SoundCaptureTest, ADeviceIsNeverReplaced) {
  testing_support::TempDir home;
  const auto run =
      testing_support::RunLanehop({"--headless", "--frames", "3", "--audio-out", "/dev/null"}, home.Path());
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
}

}  // namespace
