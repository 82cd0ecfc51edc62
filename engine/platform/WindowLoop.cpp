#include "engine/platform/WindowLoop.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <thread>

#include "engine/core/World.h"

namespace engine {

namespace {
double SteadySeconds() {
  return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}
}  // namespace

void WindowLoop::Run(WindowLoopLimits limits) {
  const double start = SteadySeconds();
  double last = start;
  bool drawable = window_.UpdateScreen(world_.screen);
  int lastW = world_.screen.width, lastH = world_.screen.height;
  if (onScreenChanged) onScreenChanged();
  bool drew = false;
  world_.SetDrawHook([this, &drawable, &drew] {
    if (!drawable || !draw) return;
    draw();
    drew = true;
  });
  for (std::int64_t frame = 0; limits.frames < 0 || frame < limits.frames; ++frame) {
    events_.Pump(world_);
    if (events_.CloseRequested()) break;
    drawable = window_.UpdateScreen(world_.screen);
    if ((world_.screen.width != lastW || world_.screen.height != lastH) && onScreenChanged) onScreenChanged();
    lastW = world_.screen.width;
    lastH = world_.screen.height;

    const double now = SteadySeconds();
    drew = false;
    // the world clamps a long stall itself, and draws at step 8; a replay gives its recorded times
    world_.Frame(frameTime ? frameTime(now - last) : now - last);
    last = now;
    if (Application::IsQuitRequested()) break;

    PacingSettings pacing{Application::TargetFrameRate(), Application::VSyncCount(), world_.screen.refreshRate};
    if (drew) {
      pacing.vSyncActive = window_.ApplyVSync(pacing.vSyncCount);
      window_.Swap();
    }
    const double wait = pacer_.WaitBeforeNextFrame(SteadySeconds(), pacing);
    if (wait > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    if (limits.seconds >= 0.0 && SteadySeconds() - start >= limits.seconds) break;
  }
  world_.SetDrawHook(nullptr);
  world_.Shutdown();
}

}  // namespace engine
