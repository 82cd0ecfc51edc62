#pragma once
// The desktop window and its OpenGL 3.3 core context (SDL2). The window is
// resizable and HiDPI-aware: the screen facts it writes are in drawable pixels.
// With SDL's offscreen video driver the same class gives a context without any
// display, for screenshots.
#include <memory>
#include <string>

#include "engine/core/Platform.h"

struct SDL_Window;

namespace engine {

struct WindowSettings {
  std::string title = "lanehop";
  int width = 1280;  // in screen coordinates; the drawable may be larger on HiDPI screens
  int height = 720;
  bool fullscreen = false;  // desktop fullscreen
  bool hidden = false;      // no window shown (offscreen rendering)
};

struct WindowSize {
  int width = 0, height = 0;
  bool operator==(const WindowSize&) const = default;
};

// The largest size of `wanted`'s shape that fits `room` (never larger than
// `wanted`): a window opened taller than the screen's free part loses its top
// and bottom. A room without a size leaves `wanted` as it is.
WindowSize FitWindowSize(WindowSize wanted, WindowSize room);

class Window {
 public:
  // Starts SDL video and opens the window with its context, shrunk (keeping
  // its shape) to fit the display's usable area with its frame; empty, with
  // the reason in `error`, if either fails.
  static std::unique_ptr<Window> Open(const WindowSettings& settings, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  void SetFullscreen(bool on);
  void ToggleFullscreen() { SetFullscreen(!fullscreen_); }
  bool IsFullscreen() const { return fullscreen_; }
  // Drawable size, DPI and refresh rate into `screen`. A zero size (minimised)
  // keeps the last good one and answers false.
  bool UpdateScreen(ScreenState& screen);
  // Sets the swap interval for `vSyncCount`; true if the driver really syncs.
  bool ApplyVSync(int vSyncCount);
  void Swap();

  SDL_Window* Handle() const { return window_; }
  void* GlContext() const { return context_; }
  const std::string& GlRenderer() const { return glRenderer_; }
  const std::string& GlVersion() const { return glVersion_; }
  const char* VideoDriver() const;

 private:
  Window() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool fullscreen_ = false;
  int appliedVSync_ = -1;
  int measuredWidth_ = 0, measuredHeight_ = 0;
  bool vSyncActive_ = false;
  std::string glRenderer_, glVersion_;
};

}  // namespace engine
