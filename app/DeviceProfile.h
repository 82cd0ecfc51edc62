#pragma once
// The screens lanehop can pretend to run on: the desktop, and phones with and
// without a notch. A profile sets the screen's size, its safe area and the
// mobile flag; in a window the safe area is scaled to the drawable size.
#include <optional>
#include <string_view>

#include "engine/core/Platform.h"

namespace app {

struct DeviceProfile {
  const char* name;
  int width, height;          // pixels
  int insetTop, insetBottom;  // pixels the safe area leaves out
  int insetLeft, insetRight;
  bool isMobile;
  float dpi;
  engine::ScreenOrientation orientation;
};

std::optional<DeviceProfile> FindDeviceProfile(std::string_view name);
// Sets `screen` to the profile at a drawable of width x height pixels (the
// profile's own size when 0); the insets scale with the height.
void ApplyDeviceProfile(const DeviceProfile& profile, engine::ScreenState& screen, int width = 0, int height = 0);

}  // namespace app
