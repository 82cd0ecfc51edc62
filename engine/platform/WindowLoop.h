#pragma once
// The windowed run: events, the world's frame on the real clock (drawn inside
// it, at step 8, through the world's draw hook), the swap and frame pacing,
// until the game quits or the window is closed; then the world shuts down the
// normal way. In a browser the page calls the frames, one per animation frame.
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
  bool Step();  // one frame; false once the run is over
  void End();

  World& world_;
  Window& window_;
  EventPump& events_;
  FramePacer pacer_;
  WindowLoopLimits limits_;
  std::int64_t frame_ = 0;
  double start_ = 0.0, last_ = 0.0;
  int lastWidth_ = 0, lastHeight_ = 0;
  bool drawable_ = false, drew_ = false;
};

}  // namespace engine
