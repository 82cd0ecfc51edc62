// The audio engine as the game uses it: calls recorded in order, the mix
// captured to WAV on the virtual clock, fades, pan, bus volumes, switches,
// voices that end, and content errors that are logged rather than fatal.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/Mixer.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using namespace audio_test;

namespace {

class AudioEngineTest : public testing_support::WorldTest {
 protected:
  AudioEngineTest() {
    Audio().RegisterBank("Tones", BuildToneBank);
    EXPECT_TRUE(SoundBank("Tones").Load());
  }
  AudioEngine& Audio() { return World().GetSubsystem<AudioEngine>(); }
  // Starts a capture; Finish() closes it and reads it back.
  void Capture() { ASSERT_TRUE(Audio().UseWavFile(wav_)); }
  std::vector<float> Finish() {
    // Closed before it is read, so that the file is complete.
    Audio().CloseOutput();
    return ReadWav(wav_);
  }
  SceneObject& Emitter(Vec3 at = Vec3(0)) {
    SceneObject& o = World().CreateObject("Emitter");
    o.transform.SetPosition(at);
    return o;
  }

  std::filesystem::path wav_ = DataDir() / "mix.wav";
};

TEST_F(AudioEngineTest, RecordsEveryCallInOrderOnItsObject) {
  SceneObject& a = Emitter();
  SceneObject& b = Emitter();
  World().RunFrames(2);
  const PlayingId id = AudioEvent("Beep").Post(a);
  AudioSwitch("Music", "Busy").Set(b);
  AudioParameter("SFXVolume").Set(0.25f);
  AudioEvent("Hum").Stop(b, 0.3f);

  const auto records = Audio().recorder.Records();
  // Four calls from this test and, ahead of them, the bank load from the fixture's constructor.
  // The ASSERT guards the indexing below.
  ASSERT_EQ(records.size(), 5u);
  EXPECT_EQ(records[0].call, AudioCall::LoadBank);
  EXPECT_EQ(records[0].name, "Tones");
  EXPECT_EQ(records[1].call, AudioCall::Post);
  EXPECT_EQ(records[1].name, "Beep");
  EXPECT_EQ(records[1].object, a.GetHandle());
  EXPECT_EQ(records[1].playingId, id);
  EXPECT_EQ(records[1].frame, 2u);
  EXPECT_NE(id, kInvalidPlayingId);
  EXPECT_EQ(records[2].call, AudioCall::SetSwitch);
  EXPECT_EQ(records[2].name, "Music");
  EXPECT_EQ(records[2].state, "Busy");
  EXPECT_EQ(records[2].object, b.GetHandle());
  EXPECT_EQ(records[3].call, AudioCall::SetParameter);
  EXPECT_FLOAT_EQ(records[3].value, 0.25f);
  EXPECT_EQ(records[4].call, AudioCall::Stop);
  EXPECT_FLOAT_EQ(records[4].value, 0.3f);
  EXPECT_EQ(Audio().recorder.Count(AudioCall::Post, "Beep", a.GetHandle()), 1);
  EXPECT_EQ(Audio().recorder.Count(AudioCall::Post, "Beep", b.GetHandle()), 0);
  EXPECT_EQ(Audio().SwitchState(AudioId("Music"), b), AudioId("Busy"));
  EXPECT_FLOAT_EQ(Audio().GlobalParameter(AudioParameter("SFXVolume")), 0.25f);
}

TEST_F(AudioEngineTest, OneShotsEndAndLoopsPlayOnUntilStopped) {
  SceneObject& o = Emitter();
  const PlayingId beep = AudioEvent("Beep").Post(o);
  const PlayingId hum = AudioEvent("Hum").Post(o);
  World().RunSeconds(0.2);  // the null output keeps voices in step with the frames
  EXPECT_FALSE(Audio().IsPlaying(beep));
  EXPECT_TRUE(Audio().IsPlaying(hum));
  World().RunSeconds(2.0);
  EXPECT_TRUE(Audio().IsPlaying(hum));
  AudioEvent("Hum").Stop(o, 0.1f);
  // Halfway through the fade of 0.1 s the voice must still count as playing; the next 0.1 s takes
  // it past the end.
  World().RunSeconds(0.05);
  EXPECT_TRUE(Audio().IsPlaying(hum));  // still fading
  World().RunSeconds(0.1);
  EXPECT_FALSE(Audio().IsPlaying(hum));

  // A loop whose object is destroyed ends with it; the voices are all free again.
  AudioEvent("Hum").Post(o);
  World().Destroy(o);
  World().RunSeconds(0.2);
  EXPECT_EQ(Audio().PlayingCount(), 0);
}

TEST_F(AudioEngineTest, FullPoolGivesWayToLouderSoundsOnly) {
  SceneObject& camera = Emitter();
  camera.AddComponent<AudioListener>();
  SceneObject& far = Emitter(Vec3(0, 0, 9));  // the engines there are heard at a tenth
  std::vector<PlayingId> engines;
  // Fills every voice; the check below makes sure that none was refused, or the pool would not be
  // full for the steps after it.
  for (int i = 0; i < Mixer::kVoices; ++i) engines.push_back(AudioEvent("Engine").Post(far));
  EXPECT_EQ(std::count(engines.begin(), engines.end(), kInvalidPlayingId), 0);
  // Posted at the listener's own place it is heard at full strength, against a tenth for the
  // engines, so it takes over one of their voices and the count stays the same.
  const PlayingId beep = AudioEvent("Beep").Post(camera);
  EXPECT_TRUE(Audio().IsPlaying(beep));
  EXPECT_EQ(Audio().PlayingCount(), Mixer::kVoices);
  EXPECT_EQ(AudioEvent("Engine").Post(far), kInvalidPlayingId);  // no quieter voice to take
  World().RunSeconds(0.2);
  EXPECT_FALSE(Audio().IsPlaying(beep));
  // The engine that lost its voice does not come back when the beep ends, so one voice is left
  // free.
  EXPECT_EQ(Audio().PlayingCount(), Mixer::kVoices - 1);
}

TEST_F(AudioEngineTest, CapturedHopIsAudibleAfterSilence) {
  Capture();
  SceneObject& o = Emitter();
  World().RunFrames(30);
  AudioEvent("Beep").Post(o);
  World().RunFrames(30);
  const auto mix = Finish();
  // Sixty frames are one second: 48000 stereo frames of two samples each, 96000 in all.
  ASSERT_EQ(mix.size(), 2u * 48000);  // one second of stereo frames
  EXPECT_EQ(Measure(mix, 0.0, 0.5).peak, 0.0f);
  const Level beep = Measure(mix, 0.5, 0.6);
  EXPECT_GT(beep.Rms(), 0.3f * Mixer::kHeadroom);  // a 0.5 sine reads about 0.35 before the headroom
  EXPECT_GT(beep.peak, 0.45f * Mixer::kHeadroom);
  EXPECT_EQ(Measure(mix, 0.61, 1.0).peak, 0.0f);
}

TEST_F(AudioEngineTest, StopWithFadeDecaysToSilenceOverTheFade) {
  Capture();
  SceneObject& o = Emitter();
  AudioEvent("Hum").Post(o);
  World().RunFrames(30);
  // The fade runs from 0.5 s to 0.9 s. A straight one would average about 0.88 of full level in
  // the early window and about 0.14 in the late one, so the bounds of 0.6 and 0.3 leave room for
  // another curve.
  AudioEvent("Hum").Stop(o, 0.4f);  // heard from 0.5 s
  World().RunFrames(60);
  const auto mix = Finish();
  const float full = Measure(mix, 0.3, 0.5).Rms();
  const float early = Measure(mix, 0.5, 0.6).Rms();
  const float late = Measure(mix, 0.8, 0.9).Rms();
  EXPECT_GT(full, 0.3f * Mixer::kHeadroom);
  EXPECT_LT(early, full);
  EXPECT_GT(early, 0.6f * full);
  EXPECT_LT(late, 0.3f * full);
  EXPECT_GT(late, 0.0f);
  EXPECT_EQ(Measure(mix, 0.91, 1.5).peak, 0.0f);
}

TEST_F(AudioEngineTest, PanFollowsTheEmitterSideOfTheListener) {
  struct Case {
    Vec3 emitter;
    int side;  // -1 left louder, 0 even, 1 right louder
  };
  const Case cases[] = {{{-4, 0, 0}, -1}, {{4, 0, 2}, 1}, {{0, 0, 5}, 0}};
  // The listener stands away from the origin so that world positions alone give the wrong answer:
  // the first emitter is at x = 6, which is positive, yet it lies to the listener's left.
  SceneObject& listener = Emitter(Vec3(10, 0, 0));
  Audio().SetListener(&listener);
  Capture();
  for (const Case& c : cases) {
    SceneObject& o = Emitter(listener.transform.Position() + c.emitter);
    AudioEvent("Hum").Post(o);
    // Twelve frames of sound and three of silence make 0.25 s for each case, which is why the
    // windows below start at multiples of 0.25.
    World().RunFrames(12);
    AudioEvent("Hum").Stop(o, 0.0f);
    World().RunFrames(3);
  }
  // The sound follows its object: the last emitter moves to the far left while it plays.
  SceneObject& mover = Emitter(listener.transform.Position() + Vec3(6, 0, 0));
  AudioEvent("Hum").Post(mover);
  World().RunFrames(6);
  mover.transform.SetPosition(listener.transform.Position() + Vec3(-6, 0, 0));
  World().RunFrames(12);
  const auto mix = Finish();
  for (int i = 0; i < 3; ++i) {
    const Level l = Measure(mix, i * 0.25 + 0.05, i * 0.25 + 0.2);
    SCOPED_TRACE(i);
    EXPECT_GT(l.Rms(), 0.1f);
    // Runs from -1, all left, to 1, all right. Multiplied by the expected side it comes out
    // positive when the louder side is the right one, so one check serves both.
    const float balance = (l.rmsRight - l.rmsLeft) / (l.rmsRight + l.rmsLeft);
    if (cases[i].side == 0) {
      EXPECT_NEAR(balance, 0.0f, 1e-3f);
    } else {
      EXPECT_GT(balance * static_cast<float>(cases[i].side), 0.3f);
    }
  }
  // The mover starts at 0.75 s and changes sides at 0.85 s; the second window begins a little
  // later, to leave out the change itself.
  const Level before = Measure(mix, 0.76, 0.85), after = Measure(mix, 0.9, 1.05);
  EXPECT_GT(before.rmsRight, 2 * before.rmsLeft);
  EXPECT_GT(after.rmsLeft, 2 * after.rmsRight);
}

TEST_F(AudioEngineTest, SoundsFadeWithDistanceFromAListenerInTheScene) {
  Capture();
  SceneObject& car = Emitter(Vec3(0, 0, 8));
  AudioEvent("Engine").Post(car);
  World().RunFrames(30);  // no listener: the fixed placement, no fall-off
  SceneObject& camera = Emitter();
  camera.AddComponent<AudioListener>();
  World().RunFrames(30);  // 8 of 10 units away
  camera.transform.SetPosition(Vec3(0, 0, 8));
  World().RunFrames(30);
  // Switching the camera off takes its listener away, so the sound returns to the fixed placement
  // at full level.
  camera.SetActive(false);
  World().RunFrames(30);
  const auto mix = Finish();
  const float unheard = Measure(mix, 0.1, 0.5).Rms();
  EXPECT_GT(unheard, 0.3f * Mixer::kHeadroom);
  // At 8 of 10 units a fifth of the level is left: (10 - 8) / 10 = 0.2.
  EXPECT_NEAR(Measure(mix, 0.6, 1.0).Rms(), 0.2f * unheard, 0.02f);
  EXPECT_NEAR(Measure(mix, 1.1, 1.5).Rms(), unheard, 0.02f);
  EXPECT_NEAR(Measure(mix, 1.6, 2.0).Rms(), unheard, 0.02f);
}

// Out of reach a sound is silent wherever it goes; back in reach it is heard
// from where it is now, not from where it went out.
TEST_F(AudioEngineTest, ASoundBackInReachIsHeardFromItsSideNow) {
  SceneObject& camera = Emitter();
  camera.AddComponent<AudioListener>();
  Capture();
  SceneObject& car = Emitter(Vec3(4, 0, 0));  // in reach, on the right
  AudioEvent("Engine").Post(car);
  World().RunFrames(15);
  car.transform.SetPosition(Vec3(12, 0, 0));  // out of reach on the right
  World().RunFrames(15);
  car.transform.SetPosition(Vec3(-12, 0, 0));  // round to the left, still out of reach
  World().RunFrames(15);
  car.transform.SetPosition(Vec3(-4, 0, 0));  // back in reach, on the left
  World().RunFrames(15);
  const auto mix = Finish();
  // Each place lasts 15 frames, 0.25 s. The middle window spans both places out of reach, so a
  // burst of sound during the move from right to left would show in its peak.
  const Level right = Measure(mix, 0.05, 0.25), gone = Measure(mix, 0.27, 0.75), left = Measure(mix, 0.77, 1.0);
  EXPECT_GT(right.rmsRight, 2 * right.rmsLeft);
  EXPECT_EQ(gone.peak, 0.0f);
  EXPECT_GT(left.rmsLeft, 2 * left.rmsRight);
}

TEST_F(AudioEngineTest, CaptureRepeatsExactly) {
  auto run = [this](const std::filesystem::path& path) {
    EXPECT_TRUE(Audio().UseWavFile(path));
    SceneObject& o = Emitter(Vec3(2, 0, 1));
    for (int i = 0; i < 8; ++i) {
      AudioEvent("Engine").Post(o);  // detuned at random on every post
      AudioEvent("Beep").Post(o);
      World().RunFrames(7);
      o.transform.Translate(Vec3(-1, 0, 0));
      AudioEvent("Engine").Stop(o, 0.05f);
    }
    Audio().CloseOutput();
    return ReadWav(path);
  };
  const auto first = run(DataDir() / "a.wav");
  // The restarted world has a new audio engine, so the bank is registered and loaded again. The
  // random detuning has to start over too, or the two captures would differ.
  Restart();
  Audio().RegisterBank("Tones", BuildToneBank);
  SoundBank("Tones").Load();
  const auto second = run(DataDir() / "b.wav");
  // Two empty captures would also compare equal, so this comes first.
  ASSERT_GT(first.size(), 0u);
  EXPECT_EQ(first, second);
}

TEST_F(AudioEngineTest, BusVolumeOfZeroSilencesOnlyItsBus) {
  Capture();
  SceneObject& o = Emitter();
  AudioEvent("Music").Post(o);
  World().RunFrames(30);
  AudioParameter("MusicVolume").Set(0.0f);
  World().RunFrames(30);
  AudioEvent("Hum").Post(o);
  World().RunFrames(30);
  AudioParameter("SFXVolume").Set(0.5f);
  World().RunFrames(30);
  const auto mix = Finish();
  EXPECT_GT(Measure(mix, 0.1, 0.5).Rms(), 0.3f * Mixer::kHeadroom);
  EXPECT_EQ(Measure(mix, 0.51, 1.0).peak, 0.0f);
  const float effects = Measure(mix, 1.1, 1.5).Rms();
  // The music is still at volume 0 here, so what is measured is the hum on the other bus alone.
  EXPECT_GT(effects, 0.3f * Mixer::kHeadroom);
  EXPECT_NEAR(Measure(mix, 1.6, 2.0).Rms(), effects * 0.25f, 0.02f);  // heard as the square of 0.5
}

TEST_F(AudioEngineTest, SwitchMovesThePlayingMusicToAnotherLayer) {
  Capture();
  SceneObject& manager = Emitter();
  AudioSwitch("Music", "Calm").Set(manager);
  const PlayingId music = AudioEvent("Music").Post(manager);
  World().RunFrames(30);
  AudioSwitch("Music", "Busy").Set(manager);
  World().RunFrames(30);
  AudioSwitch("Music", "Nowhere").Set(manager);  // a state without a sound: the layer stays
  World().RunFrames(6);
  const auto mix = Finish();
  // A sine crosses zero twice in each period, so 220 Hz gives 440 crossings a second. The figure
  // is a rate: the 0.4 s measured here hold only about 176.
  EXPECT_NEAR(Crossings(mix, 0.1, 0.5), 2 * 220, 10);
  // Starts 0.2 s after the switch, and runs on for 0.1 s past the change to the unknown state at
  // 1.0 s, so it also covers the layer staying.
  EXPECT_NEAR(Crossings(mix, 0.7, 1.1), 2 * 880, 10);
  EXPECT_TRUE(Audio().IsPlaying(music));  // one instance throughout
  EXPECT_EQ(Audio().PlayingCount(), 1);
  EXPECT_TRUE(Logged("no sound for state \"Nowhere\""));
}

TEST_F(AudioEngineTest, ContentErrorsAreLoggedNotFatal) {
  SceneObject& o = Emitter();
  EXPECT_FALSE(SoundBank("Missing").Load());
  EXPECT_TRUE(Logged("Sound bank \"Missing\" is unknown"));

  EXPECT_EQ(AudioEvent("Nope").Post(o), kInvalidPlayingId);
  EXPECT_EQ(AudioEvent("Nope").Post(o), kInvalidPlayingId);
  EXPECT_EQ(Audio().recorder.Count(AudioCall::Post, "Nope"), 2);  // still recorded
  int warnings = 0;
  for (const auto& line : World().log.Captured()) warnings += line.text.find("\"Nope\"") != std::string::npos;
  EXPECT_EQ(warnings, 1);                              // once, not on every post
  EXPECT_EQ(AudioEvent().Post(o), kInvalidPlayingId);  // an unauthored event is silent

  Audio().RegisterBank("Broken", [](SoundBankDefinition& d) {
    // Of the three samples the NaN and the 7.0 are at fault, which makes the 2 in the warning; 0.1
    // is in range.
    d.sounds = {{"nan", {0.1f, std::nanf(""), 7.0f}}, {"empty", {}}};
    d.events = {{.name = "Ghost", .sound = "absent"}, {.name = "Odd", .sound = "nan", .gain = -3.0f}};
  });
  EXPECT_TRUE(SoundBank("Broken").Load());
  EXPECT_TRUE(Logged("names a sound \"absent\""));
  EXPECT_TRUE(Logged("2 broken or clipped samples"));
  EXPECT_TRUE(Logged("\"empty\" is empty"));
  EXPECT_TRUE(Logged("odd gain"));
  EXPECT_EQ(AudioEvent("Ghost").Post(o), kInvalidPlayingId);
  EXPECT_NE(AudioEvent("Odd").Post(o), kInvalidPlayingId);

  // An exception from a bank's builder stops at Load, which logs its text as an error and returns
  // false.
  Audio().RegisterBank("Throws", [](SoundBankDefinition&) { throw std::runtime_error("synth failed"); });
  EXPECT_FALSE(SoundBank("Throws").Load());
  EXPECT_TRUE(Logged("synth failed", LogLevel::Error));
  AudioParameter("MusicVolume").Set(std::nanf(""));
  EXPECT_TRUE(Logged("not a number"));
  // Mixes on for half a second after the bad samples, gain and parameter, so the engine has to
  // keep running with them.
  World().RunSeconds(0.5);
  EXPECT_FALSE(Audio().UseWavFile(DataDir() / "no" / "such" / "dir.wav"));
  // The file could not be opened, so the output in use is still the null one.
  EXPECT_STREQ(Audio().OutputName(), "null");
}

}  // namespace
