// The game services' costs: the game-over frame's two writes (progress and a
// score, each its own transaction), opening the store at start, reading the
// leaderboard screen's ten scores, and a steady frame with the client and its
// screen idle (which should allocate nothing).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "bench/AllocationCounter.h"
#include "content/Content.h"
#include "engine/core/Core.h"
#include "engine/services/GameServices.h"
#include "game/menus/UIAttractMode.h"
#include "game/results/GPGSIds.h"

using namespace engine;

namespace {

std::filesystem::path FreshDir(const char* name) {
  const auto dir = std::filesystem::temp_directory_path() / name;
  std::filesystem::remove_all(dir);
  return dir;
}

std::unique_ptr<World> SignedInWorld(const std::filesystem::path& dir) {
  WorldOptions o;
  o.dataDir = dir;
  o.echoLog = false;
  auto world = std::make_unique<World>(o);
  auto& services = world->GetSubsystem<GameServices>();
  services.Activate();
  services.Authenticate({});
  world->RunFrames(1);
  return world;
}

void BM_GameOverWrites(benchmark::State& state) {
  auto world = SignedInWorld(FreshDir("lanehop-bench-services"));
  auto& services = world->GetSubsystem<GameServices>();
  std::int64_t score = 0;
  for (auto _ : state) {
    services.ReportProgress(GPGSIds::achievement_step_by_step, static_cast<double>(score % 150));
    services.ReportScore(score++, GPGSIds::leaderboard_brumble_board);
    world->RunFrames(1);  // the answers
  }
}
BENCHMARK(BM_GameOverWrites)->Unit(benchmark::kMicrosecond);

void BM_OpenStore(benchmark::State& state) {
  const auto dir = FreshDir("lanehop-bench-services-open");
  SignedInWorld(dir).reset();
  for (auto _ : state) SignedInWorld(dir).reset();
}
BENCHMARK(BM_OpenStore)->Unit(benchmark::kMicrosecond);

void BM_TopTenOfAThousand(benchmark::State& state) {
  auto world = SignedInWorld(FreshDir("lanehop-bench-services-top"));
  auto& services = world->GetSubsystem<GameServices>();
  for (int i = 0; i < 1000; ++i) services.ReportScore((i * 7919) % 1000, GPGSIds::leaderboard_brumble_board);
  for (auto _ : state) {
    benchmark::DoNotOptimize(services.TopScores(GPGSIds::leaderboard_brumble_board, 10));
    benchmark::DoNotOptimize(services.ThisRunScore(GPGSIds::leaderboard_brumble_board));
  }
}
BENCHMARK(BM_TopTenOfAThousand)->Unit(benchmark::kMicrosecond);

void BM_IdleFrame(benchmark::State& state) {
  auto world = SignedInWorld(FreshDir("lanehop-bench-services-idle"));
  content::RegisterAll(*world);
  world->OpenScene("MainMenu");
  // The menu at rest: its attract play (bench/menus_bench.cpp) is held off.
  if (auto* attract = world->FindObjectOfType<UIAttractMode>()) attract->idleSeconds = 1.0e9f;
  world->RunFrames(60);
  const auto before = bench::AllocationCount();
  std::int64_t frames = 0;
  for (auto _ : state) {
    world->Frame(1.0 / 60.0);
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(std::max<std::int64_t>(1, frames));
}
BENCHMARK(BM_IdleFrame);

}  // namespace
