#include "engine/platform/WindowLoop.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <thread>

#include "engine/core/World.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

namespace {
double SteadySeconds() {
  return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}
}  // namespace

void WindowLoop::Run(WindowLoopLimits limits) {
  limits_ = limits;
  start_ = last_ = SteadySeconds();
  drawable_ = window_.UpdateScreen(world_.screen);
  lastWidth_ = world_.screen.width;
  lastHeight_ = world_.screen.height;
  if (onScreenChanged) onScreenChanged();
  world_.SetDrawHook([this] {
    if (!drawable_ || !draw) return;
    draw();
    drew_ = true;
  });
#ifdef __EMSCRIPTEN__
  // The page runs one frame per animation frame of the browser, which paces
  // them by the display. This call does not return: it leaves the stack to
  // the browser, so what the frames use must live on the heap.
  emscripten_set_main_loop_arg(
      [](void* self) {
        auto& loop = *static_cast<WindowLoop*>(self);
        if (loop.Step()) return;
        emscripten_cancel_main_loop();
        loop.End();
      },
      this, 0, 1);
#else
  while (Step()) {
  }
  End();
#endif
}

bool WindowLoop::Step() {
  if (limits_.frames >= 0 && frame_ >= limits_.frames) return false;
  ++frame_;
  events_.Pump(world_);
  if (events_.CloseRequested()) return false;
  drawable_ = window_.UpdateScreen(world_.screen);
  if ((world_.screen.width != lastWidth_ || world_.screen.height != lastHeight_) && onScreenChanged) onScreenChanged();
  lastWidth_ = world_.screen.width;
  lastHeight_ = world_.screen.height;

  const double now = SteadySeconds();
  drew_ = false;
  // the world clamps a long stall itself, and draws at step 8; a replay gives its recorded times
  world_.Frame(frameTime ? frameTime(now - last_) : now - last_);
  last_ = now;
  if (Application::IsQuitRequested()) return false;

#ifndef __EMSCRIPTEN__  // a page's frames are paced and shown by the browser
  PacingSettings pacing{Application::TargetFrameRate(), Application::VSyncCount(), world_.screen.refreshRate};
  if (drew_) {
    pacing.vSyncActive = window_.ApplyVSync(pacing.vSyncCount);
    window_.Swap();
  }
  const double wait = pacer_.WaitBeforeNextFrame(SteadySeconds(), pacing);
  if (wait > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
#endif
  return limits_.seconds < 0.0 || SteadySeconds() - start_ < limits_.seconds;
}

void WindowLoop::End() {
  world_.SetDrawHook(nullptr);
  world_.Shutdown();
}

}  // namespace engine
