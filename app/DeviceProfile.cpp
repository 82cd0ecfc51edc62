#include "app/DeviceProfile.h"

#include <array>
#include <cmath>

namespace app {

namespace {
using engine::ScreenOrientation;
constexpr std::array kProfiles{
    DeviceProfile{"desktop", 1280, 720, 0, 0, 0, 0, false, 96.0f, ScreenOrientation::LandscapeLeft},
    DeviceProfile{"phone", 1080, 1920, 0, 0, 0, 0, true, 420.0f, ScreenOrientation::Portrait},
    // A tall phone with a notch at the top and a home bar at the bottom.
    DeviceProfile{"phone-notch", 1170, 2532, 141, 102, 0, 0, true, 460.0f, ScreenOrientation::Portrait},
};
}  // namespace

std::optional<DeviceProfile> FindDeviceProfile(std::string_view name) {
  for (const auto& p : kProfiles) {
    if (name == p.name) return p;
  }
  return std::nullopt;
}

void ApplyDeviceProfile(const DeviceProfile& profile, engine::ScreenState& screen, int width, int height) {
  const int w = width > 0 ? width : profile.width;
  const int h = height > 0 ? height : profile.height;
  const float scale = static_cast<float>(h) / static_cast<float>(profile.height);
  auto scaled = [scale](int inset) { return std::round(static_cast<float>(inset) * scale); };
  screen.width = w;
  screen.height = h;
  // The safe area's origin is at the lower left: the bottom inset lifts it.
  const float left = scaled(profile.insetLeft), bottom = scaled(profile.insetBottom);
  screen.safeArea = {left, bottom, static_cast<float>(w) - left - scaled(profile.insetRight),
                     static_cast<float>(h) - bottom - scaled(profile.insetTop)};
  screen.isMobile = profile.isMobile;
  screen.dpi = profile.dpi * scale;
  screen.orientation = profile.orientation;
}

}  // namespace app
