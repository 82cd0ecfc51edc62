/*
 * Keeps the screen and application facts in the current World, so each static getter and setter
 * reads or changes that world's state. A link passes through IsOpenableUrl, is recorded in
 * openedUrls, and only then goes to the urlOpener, if one is set. OpenUrlWithDesktop has the
 * signature of such an opener and does not check the link itself, so callers go through OpenURL.
 */
#include "engine/core/Platform.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <spawn.h>
#include <sys/wait.h>
#endif

#include <cctype>
#include <cerrno>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Version.h"
#include "engine/core/World.h"

#ifndef __EMSCRIPTEN__
extern char** environ;
#endif

namespace engine {

void ScreenState::SetSize(int w, int h) {
  // Must be worked out before the size changes, as it compares with the old one. A full 1280x720
  // area resized to 800x600 becomes 800x600; an inset area keeps its numbers. Sizes below 1 become
  // 1.
  const bool full = safeArea == Rect{0, 0, static_cast<float>(width), static_cast<float>(height)};
  width = w > 0 ? w : 1;
  height = h > 0 ? h : 1;
  if (full) safeArea = {0, 0, static_cast<float>(width), static_cast<float>(height)};
}

static ScreenState& S() { return World::Current().screen; }
int Screen::Width() { return S().width; }
int Screen::Height() { return S().height; }
Rect Screen::SafeArea() { return S().safeArea; }
ScreenOrientation Screen::Orientation() { return S().orientation; }
double Screen::RefreshRate() { return S().refreshRate; }
bool Screen::IsMobile() { return S().isMobile; }
float Screen::Dpi() { return S().dpi; }

static ApplicationState& A() { return World::Current().application; }
const char* Application::Version() { return kVersion; }
int Application::TargetFrameRate() { return A().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { A().targetFrameRate = fps; }
int Application::VSyncCount() { return A().vSyncCount; }
void Application::SetVSyncCount(int count) { A().vSyncCount = count < 0 ? 0 : count; }
void Application::Quit() { A().quitRequested = true; }
bool Application::IsQuitRequested() { return A().quitRequested; }
bool Application::IsFocused() { return A().hasFocus; }
void Application::SetFocused(bool focused) {
  auto& app = A();
  if (app.hasFocus == focused) return;
  // Stored before the event is raised, so a listener that asks IsFocused gets the new answer.
  app.hasFocus = focused;
  app.onFocusChanged.Raise(focused);
}

bool IsOpenableUrl(std::string_view url) {
  if (url.size() > 2048) return false;
  // Read as unsigned, or UTF-8 bytes above 0x7F could turn negative and be refused as control
  // characters.
  for (unsigned char c : url) {
    if (c <= 0x20 || c == 0x7F) return false;
  }
  auto startsWith = [&](std::string_view prefix) {
    if (url.size() <= prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
      if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
    }
    return true;
  };
  return startsWith("http://") || startsWith("https://") || startsWith("mailto:");
}

bool Application::OpenURL(std::string_view url) {
  if (!IsOpenableUrl(url)) {
    Log::Warning("Refused to open a link that is not http, https or mailto: " + std::string(url.substr(0, 200)));
    return false;
  }
  auto& app = A();
  std::string link(url);
  app.openedUrls.push_back(link);
  // With no opener the link counts as opened.
  if (!app.urlOpener) {
    Log::Info("Open URL: " + link);
    return true;
  }
  return app.urlOpener(link);
}

#ifdef __EMSCRIPTEN__
bool OpenUrlWithDesktop(const std::string& url) {
  // In a page: a new tab that gets no hold on this one (window.open returns null then).
  EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener,noreferrer'); }, url.c_str());
  return true;
}
#else
bool OpenUrlWithDesktop(const std::string& url) {
  // Arguments go straight to the program: nothing in the URL reaches a shell.
  std::string program = "xdg-open";
  char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  // Success means only that the program started, not that the link opened.
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
    Log::Warning("Could not start xdg-open to open " + url);
    return false;
  }
  // xdg-open may outlive this call (it waits on some desktops): a small thread
  // reaps it whenever it ends, so no finished child lingers until the game quits.
  std::thread([pid] {
    int status = 0;
    // A signal can interrupt the wait; it is then taken up again.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}
#endif

}  // namespace engine
