// The audio hot paths: mixing one second of sound with N voices, and the
// audio engine's frame (N sounds following moving objects, posts and stops).
// Each reports the heap allocations it made (should be 0).
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "bench/BenchWorld.h"
#include "bench/AllocationCounter.h"
#include "engine/audio/Audio.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Core.h"

using namespace engine;

namespace {

std::vector<float> Tone(float hz, float seconds) {
  std::vector<float> s(static_cast<std::size_t>(seconds * kAudioSampleRate));
  for (std::size_t i = 0; i < s.size(); ++i)
    s[i] = 0.1f * std::sin(6.2831853f * hz * static_cast<float>(i) / kAudioSampleRate);
  return s;
}

void BM_MixOneSecond(benchmark::State& state) {
  const int voices = static_cast<int>(state.range(0));
  static const std::vector<float> tone = Tone(220, 0.7f);
  auto mixer = std::make_unique<Mixer>();
  for (int v = 0; v < voices; ++v) {
    MixerCommand c;
    c.voice = static_cast<std::uint16_t>(v);
    c.serial = 1;
    c.samples = tone.data();
    c.length = static_cast<std::uint32_t>(tone.size());
    c.pan = static_cast<float>(v % 5) * 0.4f - 0.8f;
    c.rate = 1.0f + 0.01f * static_cast<float>(v);  // detuned: the interpolating path
    c.loop = true;
    c.bus = v % 4 == 0 ? AudioBus::Music : AudioBus::Effects;
    mixer->Send(c);
  }
  std::vector<float> out(512 * 2);
  const auto before = bench::AllocationCount();
  for (auto _ : state) {
    for (int done = 0; done < kAudioSampleRate; done += 512) mixer->Mix(out.data(), 512);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["allocs"] = static_cast<double>(bench::AllocationCount() - before);
  state.counters["voice_seconds_per_s"] = benchmark::Counter(
      static_cast<double>(voices) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MixOneSecond)->Arg(1)->Arg(8)->Arg(24)->Arg(48)->Unit(benchmark::kMicrosecond);

// A frame of a match's sound: N looping sounds on moving objects, a hop posted and a
// loop restarted every few frames, mixed in step into the null output.
void BM_EngineFrame(benchmark::State& state) {
  const int emitters = static_cast<int>(state.range(0));
  WorldOptions o = bench::QuietWorldOptions();
  World world(o);
  AudioEngine& audio = world.GetSubsystem<AudioEngine>();
  audio.recorder.enabled = false;
  audio.RegisterBank("Bench", [](SoundBankDefinition& d) {
    d.sounds = {{"loop", Tone(110, 1.0f)}, {"hop", Tone(660, 0.1f)}};
    d.events = {{.name = "Loop", .sound = "loop", .loop = true, .maxDistance = 20},
                {.name = "Hop", .sound = "hop", .pitchVariation = 1}};
  });
  SoundBank("Bench").Load();
  const AudioEvent loop("Loop"), hop("Hop");
  std::vector<SceneObject*> objects;
  for (int i = 0; i < emitters; ++i) {
    objects.push_back(&world.CreateObject("car"));
    loop.Post(*objects.back());
  }
  SceneObject& player = world.CreateObject("player");
  audio.SetListener(&player);
  world.RunFrames(3);
  const auto before = bench::AllocationCount();
  std::int64_t frames = 0;
  for (auto _ : state) {
    for (int i = 0; i < emitters; ++i) {
      objects[i]->transform.Translate(Vec3(0.05f, 0, 0));
    }
    if (frames % 10 == 0) hop.Post(player);
    if (frames % 30 == 0 && emitters > 0) {
      loop.Stop(*objects[0], 0.001f);
      loop.Post(*objects[0]);
    }
    world.Frame(1.0 / 60.0);
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(frames ? frames : 1);
}
BENCHMARK(BM_EngineFrame)->Arg(0)->Arg(20)->Unit(benchmark::kMicrosecond);

}  // namespace
