// The main menu's attract play: a steady frame of the bot-played match behind
// the faded menu (which should allocate nothing), and the frame that starts it
// (the lanes, pools, character and camera made at once); and an avatar's
// sprite, drawn pixel by pixel while the menu is built.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "bench/AllocationCounter.h"
#include "content/Content.h"
#include "content/menus/AttractDemo.h"
#include "content/menus/AvatarSprites.h"
#include "engine/core/Core.h"
#include "game/menus/UIAttractMode.h"

using namespace engine;

namespace {

std::unique_ptr<World> MenuWorld(const char* name) {
  const auto dir = std::filesystem::temp_directory_path() / name;
  std::filesystem::remove_all(dir);
  WorldOptions o;
  o.dataDir = dir;
  o.echoLog = false;
  auto world = std::make_unique<World>(o);
  content::RegisterAll(*world);
  world->OpenScene("MainMenu");
  world->RunFrames(2);
  return world;
}

void BM_AttractFrame(benchmark::State& state) {
  auto world = MenuWorld("lanehop-bench-attract");
  world->FindObjectOfType<UIAttractMode>()->idleSeconds = 1.0f;
  world->RunSeconds(4.0);  // begun, the menu faded, the first lanes laid
  const auto* demo = world->FindObjectOfType<content::AttractDemo>();
  const int runsBefore = demo->Runs();
  const auto before = bench::AllocationCount();
  std::int64_t frames = 0;
  for (auto _ : state) {
    world->Frame(1.0 / 60.0);
    ++frames;
  }
  const double n = static_cast<double>(std::max<std::int64_t>(1, frames));
  state.counters["allocs_per_frame"] = static_cast<double>(bench::AllocationCount() - before) / n;
  state.counters["runs_begun"] = demo->Runs() - runsBefore;  // a new run's frames make its objects
}
BENCHMARK(BM_AttractFrame)->Unit(benchmark::kMicrosecond);

void BM_AttractStart(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto world = MenuWorld("lanehop-bench-attract-start");
    auto* attract = world->FindObjectOfType<UIAttractMode>();
    attract->idleSeconds = 0.0f;
    state.ResumeTiming();
    world->Frame(1.0 / 60.0);  // the idle time is over: the play is made
    state.PauseTiming();
    if (!attract->Running()) state.SkipWithError("the attract play did not start");
    world->Shutdown();
    world.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_AttractStart)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_AvatarSprite(benchmark::State& state) {
  const bool selected = state.range(0) != 0;
  for (auto _ : state) benchmark::DoNotOptimize(content::menus::AvatarSprite(Color{0.2f, 0.5f, 0.9f, 1.0f}, selected));
}
BENCHMARK(BM_AvatarSprite)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
