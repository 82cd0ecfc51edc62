// The autoplay bot's share of a frame: the bot playing both players of the
// real "Gameplay-Multi" scene (losing, pressing replay, playing again), and
// the main menu's attract play. Under callgrind the same frames are counted in
// instructions, one profile per scene:
//   valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file=cg.%p
//     build/release/bench/bot_bench --benchmark_filter=Callgrind
//   callgrind_annotate --inclusive=yes cg.<pid>.1 | grep -E 'PROGRAM TOTALS|AutoplayBot::ProcessInput'
// The bot's share is ProcessInput's inclusive count against the rest.
#include <benchmark/benchmark.h>
#include "bench/Callgrind.h"

#include <filesystem>
#include <memory>

#include "bench/AllocationCounter.h"
#include "content/Content.h"
#include "content/bot/AutoplayBot.h"
#include "engine/audio/Audio.h"
#include "engine/core/Core.h"
#include "game/menus/UIAttractMode.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;
const char* const kScenes[] = {"Gameplay-Multi", "MainMenu"};

// A world of the scene with the bot on, past its opening (for the menu: its attract play begun).
std::unique_ptr<World> BotWorld(int scene) {
  WorldOptions o;
  o.dataDir = std::filesystem::temp_directory_path() / "lanehop-bot-bench";
  std::filesystem::remove_all(o.dataDir);
  o.echoLog = false;
  o.seed = 4;
  auto world = std::make_unique<World>(o);
  world->GetSubsystem<AudioEngine>().recorder.enabled = false;
  content::RegisterAll(*world);
  world->OpenScene(kScenes[scene]);
  if (scene == 0) {
    world->GetSubsystem<content::AutoplayBot>().PlayEveryScene();
  } else {
    world->RunFrames(2);
    world->FindObjectOfType<UIAttractMode>()->idleSeconds = 1.0f;
  }
  world->RunSeconds(5.0);
  return world;
}

// Argument: 0 the two-player match, 1 the menu's attract play.
void BM_BotFrame(benchmark::State& state) {
  auto world = BotWorld(static_cast<int>(state.range(0)));
  const auto before = bench::AllocationCount();
  std::int64_t frames = 0;
  for (auto _ : state) {
    world->Frame(kFrame);
    ++frames;
  }
  const double n = static_cast<double>(std::max<std::int64_t>(1, frames));
  state.counters["allocs_per_frame"] = static_cast<double>(bench::AllocationCount() - before) / n;
}
BENCHMARK(BM_BotFrame)->Arg(0)->Arg(1)->Iterations(1200)->Unit(benchmark::kMicrosecond);

// Under callgrind: 20 s of each scene in one profile.
void BM_Callgrind(benchmark::State& state) {
  for (auto _ : state) {
    for (int scene = 0; scene < 2; ++scene) {
      auto world = BotWorld(scene);
      CALLGRIND_ZERO_STATS;
      CALLGRIND_START_INSTRUMENTATION;
      world->RunSeconds(20.0);
      CALLGRIND_STOP_INSTRUMENTATION;
      CALLGRIND_DUMP_STATS_AT(kScenes[scene]);
    }
  }
}
BENCHMARK(BM_Callgrind)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
