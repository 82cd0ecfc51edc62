// The playground's headless frame as the window runs it: SDL's event queue
// drained into the engine (a key pressed and released every 15 frames), then
// the world's frame with the hopping character, physics, audio and UI layout.
// Reports the heap allocations of a steady frame (should be 0).
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "bench/BenchWorld.h"
#include "bench/AllocationCounter.h"
#include "content/Content.h"
#include "engine/core/Core.h"
#include "engine/platform/EventPump.h"

using namespace engine;

namespace {

void PushKey(SDL_Scancode code, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.scancode = code;
  SDL_PushEvent(&e);
}

void BM_PlaygroundFrameWithEventPump(benchmark::State& state) {
  WorldOptions o = bench::QuietWorldOptions();
  World world(o);
  content::RegisterAll(world);
  world.OpenScene("Playground");
  EventPump pump(nullptr);
  std::int64_t frames = 0;
  auto frame = [&] {
    // Left and right along the start lane, so the character never leaves the playfield.
    if (frames % 15 == 0) PushKey((frames / 15) % 2 == 0 ? SDL_SCANCODE_A : SDL_SCANCODE_D, true);
    if (frames % 15 == 1) PushKey((frames / 15) % 2 == 0 ? SDL_SCANCODE_A : SDL_SCANCODE_D, false);
    pump.Pump(world);
    world.Frame(1.0 / 60.0);
    ++frames;
  };
  for (int i = 0; i < 240; ++i) frame();  // settle and warm the pools
  const auto before = bench::AllocationCount();
  const std::int64_t first = frames;
  for (auto _ : state) frame();
  state.counters["allocs_per_frame"] = static_cast<double>(bench::AllocationCount() - before) /
                                       static_cast<double>(std::max<std::int64_t>(1, frames - first));
  world.Shutdown();
}
BENCHMARK(BM_PlaygroundFrameWithEventPump);

}  // namespace
