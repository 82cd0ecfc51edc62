/*
 * Opens an SDL window with an OpenGL context, keeps a ScreenState in step with its drawable, and
 * switches fullscreen, vertical sync and buffers. Open starts SDL's video subsystem, sets the
 * context attributes, then makes the window and the context and settles the final size, in that
 * order; the destructor deletes the context before the window it belongs to and stops video last.
 * UpdateScreen and ApplyVSync remember what they last handled, so calling them every frame costs
 * little while nothing changes.
 */
#include "engine/platform/Window.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/gl/Gl.h"
#include "engine/render/gl/GlContext.h"

namespace engine {

namespace {
std::string GlString(GLenum name) {
  // glGetString answers null without a current context, and a std::string must not be built from
  // null.
  const auto* s = reinterpret_cast<const char*>(glGetString(name));
  return s ? s : "unknown";
}
// The part of the window's display that panels and docks leave free, or no size if unknown.
WindowSize UsableArea(int display) {
  SDL_Rect usable{};
  // A negative index is how SDL reports that a window's display could not be found. The empty size
  // returned then makes FitWindowSize leave the wanted size alone.
  if (display < 0 || SDL_GetDisplayUsableBounds(display, &usable) != 0) return {};
  return {usable.w, usable.h};
}

}  // namespace

WindowSize FitWindowSize(WindowSize wanted, WindowSize room) {
  if (room.width <= 0 || room.height <= 0 || wanted.width <= 0 || wanted.height <= 0) return wanted;
  // The tighter of the two ratios wins, and the 1.0 forbids enlarging. 1280x720 in a room of
  // 1000x700 gives 0.78125 and about 0.97, so the result is 1000x562, the half pixel cut off.
  const double scale =
      std::min({1.0, static_cast<double>(room.width) / wanted.width, static_cast<double>(room.height) / wanted.height});
  return {std::max(1, static_cast<int>(wanted.width * scale)), std::max(1, static_cast<int>(wanted.height * scale))};
}

std::unique_ptr<Window> Window::Open(const WindowSettings& settings, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("SDL video could not start: ") + SDL_GetError();
    return nullptr;
  }
  // Must come before SDL_CreateWindow, because SDL reads these attributes when it picks the
  // window's pixel format.
  gl::SetContextAttributes();  // what the drawing needs: 3.3 core, 8-bit RGB, depth, double-buffered

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  const WindowSize wanted{settings.width > 0 ? settings.width : 1280, settings.height > 0 ? settings.height : 720};
  // No window exists yet to ask for its display, so the first fit uses display 0. Desktop
  // fullscreen takes the display's own size and needs no fit.
  const WindowSize fitted = settings.fullscreen ? wanted : FitWindowSize(wanted, UsableArea(0));
  const int w = fitted.width, h = fitted.height;

  std::unique_ptr<Window> window(new Window());
  window->window_ =
      SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (!window->window_) {
    error = std::string("the window could not be opened: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  window->context_ = SDL_GL_CreateContext(window->window_);
  if (!window->context_) {
    error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
    return nullptr;  // the destructor closes the window and video
  }
  SDL_GL_MakeCurrent(window->window_, window->context_);
  SDL_SetWindowMinimumSize(window->window_, 320, 180);
  int top = 0, left = 0, bottom = 0, right = 0;
  if (!settings.fullscreen && SDL_GetWindowBordersSize(window->window_, &top, &left, &bottom, &right) == 0 &&
      top + bottom > 0) {
    // The frame is known only now: the window and its title bar must fit together.
    const WindowSize room = UsableArea(SDL_GetWindowDisplayIndex(window->window_));
    // With 1280x720 free and a title bar of 45, the room is 1280x675 and the window becomes
    // 1200x675. If the usable area is unknown, the height left is negative and the size stays as
    // it was.
    const WindowSize framed = FitWindowSize(fitted, {room.width - left - right, room.height - top - bottom});
    if (framed != fitted) {
      SDL_SetWindowSize(window->window_, framed.width, framed.height);
      SDL_SetWindowPosition(window->window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
  }
  window->fullscreen_ = settings.fullscreen;
  window->glRenderer_ = GlString(GL_RENDERER);
  window->glVersion_ = GlString(GL_VERSION);
  return window;
}

Window::~Window() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::SetFullscreen(bool on) {
  // The flag changes only after SDL accepts the switch, so after a failure ToggleFullscreen asks
  // for the same change again.
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Warning(std::string("Fullscreen could not be changed: ") + SDL_GetError());
    return;
  }
  fullscreen_ = on;
  Log::Info(on ? "Desktop fullscreen" : "Windowed");
}

bool Window::UpdateScreen(ScreenState& screen) {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  // Leaving before the measured size is stored means that a window restored to its old size does
  // not count as changed.
  if (w <= 0 || h <= 0) return false;
  // The display's facts are read again only when the drawable changes (a move
  // to another screen resizes it); a simulated device may have set its own.
  if (w == measuredWidth_ && h == measuredHeight_) return true;
  measuredWidth_ = w;
  measuredHeight_ = h;
  if (w != screen.width || h != screen.height) screen.SetSize(w, h);
  const int display = SDL_GetWindowDisplayIndex(window_);
  SDL_DisplayMode mode{};
  // SDL gives a refresh rate of 0 when it is unspecified; the earlier value is kept then.
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
    screen.refreshRate = mode.refresh_rate;
  }
  float dpi = 0.0f;
  if (display >= 0 && SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) == 0 && dpi > 0.0f) {
    int pointsW = 0;
    // A drawable 2560 wide over a window 1280 wide turns a reading of 110 DPI into 220.
    SDL_GetWindowSize(window_, &pointsW, nullptr);
    // The display's DPI is per screen coordinate; a HiDPI drawable has more pixels per inch.
    screen.dpi = pointsW > 0 ? dpi * static_cast<float>(w) / static_cast<float>(pointsW) : dpi;
  }
  return true;
}

bool Window::ApplyVSync(int vSyncCount) {
  // The stored count starts at -1, so a first request of 0 still reaches the driver. A refusal is
  // remembered too, and not tried again until the count changes.
  if (vSyncCount == appliedVSync_) return vSyncActive_;
  appliedVSync_ = vSyncCount;
  if (vSyncCount <= 0) {
    SDL_GL_SetSwapInterval(0);
    vSyncActive_ = false;
  } else {
    // A driver may refuse an interval such as 2 yet accept 1, which still counts as synced.
    vSyncActive_ = SDL_GL_SetSwapInterval(vSyncCount) == 0 || SDL_GL_SetSwapInterval(1) == 0;
    if (!vSyncActive_) Log::Info("Vertical sync is not available; the frame rate is capped by sleeping");
  }
  return vSyncActive_;
}

void Window::Swap() { SDL_GL_SwapWindow(window_); }

const char* Window::VideoDriver() const {
  const char* d = SDL_GetCurrentVideoDriver();
  return d ? d : "none";
}

}  // namespace engine
