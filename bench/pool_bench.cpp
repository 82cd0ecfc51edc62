// The object pool in steady play: copies handed out and returned every frame,
// as lanes, trees and vehicles are recycled. Reports the heap allocations per
// frame (should be 0 once the queue has held its most).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "bench/BenchWorld.h"
#include "bench/AllocationCounter.h"
#include "engine/core/Core.h"
#include "game/world/ObjectPool.h"

using namespace engine;

namespace {

void BM_PoolCycle(benchmark::State& state) {
  WorldOptions o = bench::QuietWorldOptions();
  World world(o);
  Template lane;
  lane.name = "Lane";
  auto& pool = world.CreateObject("LanePool").AddComponent<Velloran::ObjectPool>();
  const int perFrame = static_cast<int>(state.range(0));
  pool.InitPool(lane, perFrame * 2);
  std::vector<SceneObject*> out(static_cast<std::size_t>(perFrame));
  const auto before = bench::AllocationCount();
  for (auto _ : state) {
    for (auto& o2 : out) o2 = pool.GetFromPool();
    for (SceneObject* o2 : out) pool.ReturnToPool(*o2, false);
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
  world.Shutdown();
}
BENCHMARK(BM_PoolCycle)->Name("Pool/copies_out_and_back_per_frame")->Arg(1)->Arg(20);

}  // namespace
