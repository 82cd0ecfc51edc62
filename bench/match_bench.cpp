// The match's cost. A whole gameplay frame of each scene (the endless world,
// traffic and pickups, with the manager, the score board writing its
// variables and labels every frame and the music evaluated) while the
// characters hop forward; the match's own parts
// alone (manager, score board of two, music, hidden game-over panel) with the
// scores changing every frame; the frame in which the last character goes and
// the game-over screen shows (variables saved, services written); and loading
// "Gameplay-Multi". Frame benchmarks report the heap allocations of a steady
// frame (should be 0).
//
// Instructions per frame, which do not drift: run one frame benchmark under
// callgrind with collection on MatchFrame only, and divide by its calls:
//   valgrind --tool=callgrind --toggle-collect='*MatchFrame*'
//     build/release/bench/match_bench --benchmark_filter=BM_MatchPartsFrame --benchmark_min_time=0.05
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "bench/BenchWorld.h"
#include "bench/AllocationCounter.h"
#include "content/Content.h"
#include "content/match/MatchContent.h"
#include "content/scenes/Gameplay.h"
#include "engine/audio/Audio.h"
#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/render/Render.h"
#include "engine/services/GameServices.h"
#include "engine/ui/Ui.h"
#include "game/match/GameManager.h"
#include "game/match/HeighChecker.h"
#include "game/match/UIScoreControl.h"
#include "game/results/GameTimeScale.h"
#include "game/results/UIGameOver.h"

using namespace engine;

namespace {

std::unique_ptr<World> MakeWorld() {
  WorldOptions o = bench::QuietWorldOptions();
  auto world = std::make_unique<World>(o);
  content::RegisterAll(*world);
  world->GetSubsystem<AudioEngine>().recorder.enabled = false;
  return world;
}

using FrameFn = void (*)(World&);
void WarmFrame(World& world) { world.Frame(1.0 / 60.0); }
// One measured frame; kept out of line so that callgrind can count the steady frames alone.
[[gnu::noinline]] void MatchFrame(World& world) { world.Frame(1.0 / 60.0); }

template <class Step>
void MeasureFrames(benchmark::State& state, World& world, Step step) {
  std::int64_t frames = 0;
  for (int i = 0; i < 240; ++i) step(world, frames++, WarmFrame);  // settle and warm the pools
  const auto before = bench::AllocationCount();
  const std::int64_t first = frames;
  for (auto _ : state) step(world, frames++, MatchFrame);
  state.counters["allocs_per_frame"] = static_cast<double>(bench::AllocationCount() - before) /
                                       static_cast<double>(std::max<std::int64_t>(1, frames - first));
}

// A match played on: every player hops forward twice a second (player 2 on
// the arrows), so lanes recycle, traffic runs and the scores and music climb.
// A frame in which a character is lost is left out of the figures and the
// match starts again, untimed, with its pools warmed: only frames of steady
// play are measured.
void BM_GameplayFrame(benchmark::State& state) {
  const int players = static_cast<int>(state.range(0));
  const char* scene = players == 1 ? "Gameplay-Single" : "Gameplay-Multi";
  auto world = MakeWorld();
  std::int64_t frame = 0;
  auto play = [&](FrameFn run) {
    const std::int64_t phase = frame++ % 30;
    if (phase == 0 || phase == 1) {
      Input::QueueKey(Key::W, phase == 0);
      if (players > 1) Input::QueueKey(Key::Up, phase == 0);
    }
    run(*world);
  };
  auto start = [&] {
    world->OpenScene(scene);
    GameTimeScale::Reset();  // as the game-over screen's replay does
    for (int i = 0; i < 240; ++i) play(WarmFrame);
  };
  start();
  std::uint64_t allocations = 0, steadyFrames = 0, restarts = 0;
  for (auto _ : state) {
    const auto before = bench::AllocationCount();
    play(MatchFrame);
    const auto made = bench::AllocationCount() - before;
    if (GameManager::Players().size() == static_cast<std::size_t>(players) && Time::Scale() > 0.0f) {
      allocations += made;
      ++steadyFrames;
    } else {
      state.PauseTiming();
      ++restarts;
      start();
      state.ResumeTiming();
    }
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations) / static_cast<double>(std::max<std::uint64_t>(1, steadyFrames));
  state.counters["restarts"] = static_cast<double>(restarts);
  world->Shutdown();
}
BENCHMARK(BM_GameplayFrame)->Arg(1)->Arg(2)->ArgName("players");

// The match's parts on two bare characters that move forward one cell a frame.
void BuildParts(World& world, std::vector<SceneObject*>& characters) {
  content::AddMusicManager(world);
  world.Build([&] {
    auto& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    for (int p = 0; p < 2; ++p) {
      auto& c = world.CreateObject(p == 0 ? "Player 1" : "Player 2");
      c.tag = "Player";
      c.AddComponent<Velloran::HeighChecker>();
      auto& view = world.CreateObject("View");
      view.AddComponent<VirtualCamera>().follow = c;
      auto& camera = world.CreateObject("Camera");
      camera.AddComponent<Camera>().rect = Rect{static_cast<float>(p) * 0.5f, 0, 0.5f, 1};
      camera.AddComponent<CameraBrain>();
      characters.push_back(&c);
    }
    content::GameplayScene scene{world, 2, characters, {}, &canvas};
    content::BuildMatchPart(scene);
  });
}

void BM_MatchPartsFrame(benchmark::State& state) {
  auto world = MakeWorld();
  std::vector<SceneObject*> characters;
  BuildParts(*world, characters);
  MeasureFrames(state, *world, [&](World& w, std::int64_t frame, FrameFn run) {
    const float z = static_cast<float>(frame % 200);  // the scores climb through the music's thresholds
    characters[0]->transform.SetPosition(Vec3(0, 1, z));
    characters[1]->transform.SetPosition(Vec3(1, 1, z * 0.5f));
    run(w);
  });
  world->Shutdown();
}
BENCHMARK(BM_MatchPartsFrame);

// The frame of the last death: the re-count, the time stopped, the game-over
// screen (its variables saved, its reports written to the services).
void BM_GameOverFrame(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto world = MakeWorld();
    GameServices::Current().Activate();
    world->OpenScene("Gameplay-Single");
    for (int i = 0; i < 30; ++i) WarmFrame(*world);
    std::vector<SceneObject*> players;
    world->FindAllWithTag("Player", players);
    for (SceneObject* p : players) world->Destroy(*p);
    state.ResumeTiming();
    WarmFrame(*world);
    state.PauseTiming();
    if (Time::Scale() != 0.0f) state.SkipWithError("the match did not end");
    world->Shutdown();
    world.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_GameOverFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

// Loading "Gameplay-Multi" over a running one: the old scene torn down, the
// new one built, and its first frame (the manager, the pools and the board
// starting).
void BM_LoadGameplayMulti(benchmark::State& state) {
  auto world = MakeWorld();
  world->OpenScene("Gameplay-Multi");
  WarmFrame(*world);
  for (auto _ : state) {
    world->OpenScene("Gameplay-Multi");
    WarmFrame(*world);
  }
  world->Shutdown();
}
BENCHMARK(BM_LoadGameplayMulti)->Unit(benchmark::kMillisecond);

}  // namespace
