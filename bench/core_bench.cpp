// The engine core's frame: a world of idle components, and many running routines.
// Each benchmark also reports the heap allocations of a steady frame (should be 0).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "bench/BenchWorld.h"
#include "bench/AllocationCounter.h"
#include "engine/core/Core.h"

using namespace engine;

namespace {

// Overrides every per-frame moment but does (almost) nothing in them.
class Busy : public Component {
 public:
  int ticks = 0;

 protected:
  void Update() override { ++ticks; }
  void LateUpdate() override { ++ticks; }
  void PhysicsStep() override { ++ticks; }
};

// Overrides nothing: the world drops it from the per-frame lists after one call.
class Idle : public Component {};

class Spinner : public Component {
 public:
  Routine Spin() {
    for (;;) {
      transform_->SetLocalPosition(transform_->LocalPosition() + Vec3(0, 0, 0.01f));
      co_await NextFrame();
    }
  }
  Transform* transform_ = nullptr;
};

// Runs the benchmark's frames and reports the heap allocations each one made.
void MeasureFrames(benchmark::State& state, World& world, const std::function<void()>& beforeFrame = {}) {
  const auto before = bench::AllocationCount();
  std::int64_t frames = 0;
  for (auto _ : state) {
    if (beforeFrame) beforeFrame();
    world.Frame(1.0 / 60.0);
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(frames ? frames : 1);
}

std::unique_ptr<World> MakeWorld() { return std::make_unique<World>(bench::QuietWorldOptions()); }

template <class C>
void BM_Frame2000Objects(benchmark::State& state) {
  auto world = MakeWorld();
  for (int i = 0; i < 2000; ++i) world->CreateObject("o").AddComponent<C>();
  world->RunFrames(3);  // first frames: starts, list trimming
  MeasureFrames(state, *world);
}
BENCHMARK_TEMPLATE(BM_Frame2000Objects, Busy)->Name("Frame/2000_objects_with_empty_moments");
BENCHMARK_TEMPLATE(BM_Frame2000Objects, Idle)->Name("Frame/2000_objects_overriding_nothing");

void BM_Frame200Routines(benchmark::State& state) {
  auto world = MakeWorld();
  for (int i = 0; i < 200; ++i) {
    auto& s = world->CreateObject("s").AddComponent<Spinner>();
    s.transform_ = &s.GetTransform();
    s.StartRoutine(s.Spin());
  }
  world->RunFrames(3);
  MeasureFrames(state, *world);
}
BENCHMARK(BM_Frame200Routines)->Name("Frame/200_running_routines");

// Starting and finishing short routines reuses pooled frames.
void BM_ShortRoutines(benchmark::State& state) {
  auto world = MakeWorld();
  auto& s = world->CreateObject("s").AddComponent<Spinner>();
  auto once = []() -> Routine { co_await NextFrame(); };
  for (int i = 0; i < 50; ++i) s.StartRoutine(once());
  world->RunFrames(2);
  MeasureFrames(state, *world, [&] {
    for (int i = 0; i < 50; ++i) s.StartRoutine(once());
  });
}
BENCHMARK(BM_ShortRoutines)->Name("Frame/50_routines_started_and_ended");

}  // namespace
