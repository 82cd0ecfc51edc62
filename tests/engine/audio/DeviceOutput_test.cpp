// The sound device through SDL's audio thread, on SDL's own stand-in drivers:
// "disk" writes what the device would play, a driver that cannot open falls
// back to the null output with a log line.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "engine/audio/AudioOutput.h"
#include "engine/audio/Mixer.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

class DeviceOutputTest : public testing_support::WorldTest {
 protected:
  DeviceOutputTest() { Audio().SetDeviceOutputMaker(&MakeDeviceOutput); }
  ~DeviceOutputTest() override { unsetenv("SDL_AUDIODRIVER"); }
  AudioEngine& Audio() { return World().GetSubsystem<AudioEngine>(); }
};

TEST_F(DeviceOutputTest, PlaysThroughTheAudioThread) {
  const auto raw = DataDir() / "device.raw";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
  setenv("SDL_DISKAUDIODELAY", "1", 1);  // no real-time pacing: the test need not wait
  Audio().RegisterBank("Tones", audio_test::BuildToneBank);
  SoundBank("Tones").Load();
  // Posted first, so that the device's very first buffer holds it.
  SceneObject& o = World().CreateObject("Emitter");
  const PlayingId hum = AudioEvent("Hum").Post(o);
  ASSERT_TRUE(Audio().UseDevice());
  EXPECT_STREQ(Audio().OutputName(), "device");
  // The audio thread writes a 512-frame buffer every millisecond or so; wait for 0.1 s of sound.
  const std::uintmax_t wanted = 2 * sizeof(float) * kAudioSampleRate / 10;
  for (int waited = 0; waited < 3000; waited += 10) {
    std::error_code ec;
    if (std::filesystem::file_size(raw, ec) >= wanted && !ec) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  World().RunFrames(1);
  EXPECT_TRUE(Audio().IsPlaying(hum));
  Audio().CloseOutput();

  // The device was opened as float stereo, which is what the disk driver writes.
  std::vector<float> pcm(std::filesystem::file_size(raw) / sizeof(float));
  std::ifstream(raw, std::ios::binary).read(reinterpret_cast<char*>(pcm.data()), pcm.size() * sizeof(float));
  ASSERT_GT(pcm.size(), 2u * 4800);
  // The hum sounds in the device's early buffers; on a loaded machine the very
  // first ones may be rendered before the post reaches the mixer.
  float loudest = 0.0f;
  for (double at = 0.0; at + 0.05 <= 0.1 + 1e-9; at += 0.01) {
    loudest = std::max(loudest, audio_test::Measure(pcm, at, at + 0.05).Rms());
  }
  EXPECT_GT(loudest, 0.3f * Mixer::kHeadroom);
}

TEST_F(DeviceOutputTest, ALostDeviceIsOpenedAgainOnceItIsBack) {
  // The disk driver gives its device up when a write fails, as an unplugged card does.
  const auto raw = DataDir() / "back.raw";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", "/dev/full", 1);
  setenv("SDL_DISKAUDIODELAY", "1", 1);
  ASSERT_TRUE(Audio().UseDevice());
  for (int waited = 0; waited < 3000 && !Logged("audio device was lost"); waited += 10) {
    World().RunFrames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(Logged("audio device was lost"));
  EXPECT_STREQ(Audio().OutputName(), "null");

  // Still gone at the first retry (nothing to open): silent, and no new warning.
  setenv("SDL_DISKAUDIOFILE", (DataDir() / "unplugged" / "x.raw").c_str(), 1);
  World().RunSeconds(1.1f);
  EXPECT_STREQ(Audio().OutputName(), "null");
  EXPECT_FALSE(Logged("No sound"));

  setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
  World().RunSeconds(2.1f);  // the second retry comes 2 s after the first
  EXPECT_STREQ(Audio().OutputName(), "device");
  EXPECT_TRUE(Logged("audio device is back", LogLevel::Info));
  Audio().CloseOutput();
  EXPECT_TRUE(std::filesystem::exists(raw));
}

TEST_F(DeviceOutputTest, FallsBackToTheNullOutputWithoutADevice) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  EXPECT_FALSE(Audio().UseDevice());
  EXPECT_STREQ(Audio().OutputName(), "null");
  EXPECT_TRUE(Logged("No sound"));
}

TEST_F(DeviceOutputTest, AProgramThatGivesNoDevicePlaysSilently) {
  Audio().SetDeviceOutputMaker(nullptr);
  setenv("SDL_AUDIODRIVER", "dummy", 1);  // a device SDL would open
  EXPECT_FALSE(Audio().UseDevice());
  EXPECT_STREQ(Audio().OutputName(), "null");
  EXPECT_TRUE(Logged("no sound device"));
}

}  // namespace
