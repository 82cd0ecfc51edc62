/*
 * Caps the requested rate at the screen's rounded refresh rate and passes it to the application,
 * on creation and on each later call.
 */
#include "game/display/FrameRateModifier.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Platform.h"

using namespace engine;

namespace Velloran::Utils {

void FrameRateModifier::OnCreate() { SetFrameRate(frameRate); }

void FrameRateModifier::SetFrameRate(std::int32_t targetFrameRate) {
  // A screen that reports no refresh rate (0) caps nothing.
  const auto refresh = static_cast<std::int32_t>(std::lround(Screen::RefreshRate()));
  // At 60 Hz a request for 120 becomes 60, while 30 and -1 pass unchanged.
  if (refresh > 0 && refresh < targetFrameRate) targetFrameRate = refresh;
  Application::SetVSyncCount(0);
  Application::SetTargetFrameRate(targetFrameRate);
  Log::Info(fmt::format("Frame Rate: {} Hz", Application::TargetFrameRate()));
}

}  // namespace Velloran::Utils
