#pragma once
// Facts about the screen and the application, settable in headless runs.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace engine {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

struct ScreenState {
  int width = 1280;
  int height = 720;
  Rect safeArea{0, 0, 1280, 720};  // in pixels, origin at the lower left
  ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
  double refreshRate = 60.0;  // Hz
  bool isMobile = false;
  float dpi = 96.0f;

  // Resizes; the safe area follows if it covered the whole screen.
  void SetSize(int w, int h);
};

struct Screen {
  static int Width();
  static int Height();
  static Rect SafeArea();
  static ScreenOrientation Orientation();
  static double RefreshRate();
  static bool IsMobile();
  static float Dpi();
};

struct ApplicationState {
  int targetFrameRate = -1;  // -1: the platform's default
  int vSyncCount = 1;
  bool quitRequested = false;
  // Opens a checked URL; the window sets the real one. Headless runs only record.
  std::function<bool(const std::string&)> urlOpener;
  std::vector<std::string> openedUrls;
  bool hasFocus = true;
  // Raised with false when the window loses the keyboard focus (or is
  // minimised) and with true when it gets it back; only on a change.
  Event<bool> onFocusChanged;
};

struct Application {
  static const char* Version();
  static int TargetFrameRate();
  static void SetTargetFrameRate(int fps);
  static int VSyncCount();
  static void SetVSyncCount(int count);
  // Accepts only http, https and mailto links and never goes through a shell.
  static bool OpenURL(std::string_view url);
  static void Quit();
  // False in a browser: a page cannot close itself, so it shows no Exit.
  static constexpr bool CanQuit() {
#ifdef __EMSCRIPTEN__
    return false;
#else
    return true;
#endif
  }
  static bool IsQuitRequested();
  static bool IsFocused();
  // The window reports focus changes here; listeners hear only real changes.
  static void SetFocused(bool focused);
};

// True for an http, https or mailto link without spaces or control characters.
bool IsOpenableUrl(std::string_view url);
// Opens a URL with xdg-open, started directly (no shell); false if it could not start.
// In a browser it opens in a new tab.
bool OpenUrlWithDesktop(const std::string& url);

}  // namespace engine
