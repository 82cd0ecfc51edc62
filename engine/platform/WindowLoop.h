#pragma once
// The windowed run: events, the world's frame on the real clock (drawn inside
// it, at step 8, through the world's draw hook), the swap and frame pacing,
// until the game quits or the window is closed; then the world shuts down the
// normal way.
#include <cstdint>
#include <functional>

#include "engine/platform/EventPump.h"
#include "engine/platform/FramePacer.h"
#include "engine/platform/Window.h"

namespace engine {

class World;

struct WindowLoopLimits {
  std::int64_t frames = -1;  // stop after this many frames (-1: no limit)
  double seconds = -1.0;     // stop after this much real time (-1: no limit)
};

class WindowLoop {
 public:
  WindowLoop(World& world, Window& window, EventPump& events) : world_(world), window_(window), events_(events) {}
  // Called inside each frame, at step 8, when the window can be drawn (not
  // while minimised): what the frame laid out is alive then; its destructions
  // and a scene load come later in the frame.
  std::function<void()> draw;
  // Called after the screen facts changed (resize, fullscreen).
  std::function<void()> onScreenChanged;
  // Gives each frame's real time instead of the measured one (a replay gives its recorded times).
  std::function<double(double measured)> frameTime;
  void Run(WindowLoopLimits limits = {});

 private:
  World& world_;
  Window& window_;
  EventPump& events_;
  FramePacer pacer_;
};

}  // namespace engine
