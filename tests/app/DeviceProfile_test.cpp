// Simulated devices set the screen's size, safe area and mobile flag.
#include <gtest/gtest.h>

#include "app/DeviceProfile.h"

using app::ApplyDeviceProfile;
using app::FindDeviceProfile;

namespace {

// Looks profiles up by name and applies them to a fresh ScreenState, first at the profile's own
// size and then at a given window size. An unknown name has to give an empty result.
TEST(DeviceProfileTest, ProfilesSetSizeSafeAreaAndMobileFlag) {
  struct Case {
    const char* name;
    int w, h;
    engine::Rect safe;
    bool mobile;
  } cases[] = {
      {"desktop", 1280, 720, {0, 0, 1280, 720}, false},
      {"phone", 1080, 1920, {0, 0, 1080, 1920}, true},
      {"phone-notch", 1170, 2532, {0, 102, 1170, 2532 - 102 - 141}, true},
  };
  for (const auto& c : cases) {
    const auto profile = FindDeviceProfile(c.name);
    ASSERT_TRUE(profile) << c.name;
    engine::ScreenState screen;
    ApplyDeviceProfile(*profile, screen);
    EXPECT_EQ(screen.width, c.w) << c.name;
    EXPECT_EQ(screen.height, c.h) << c.name;
    EXPECT_EQ(screen.safeArea, c.safe) << c.name;
    EXPECT_EQ(screen.isMobile, c.mobile) << c.name;
  }
  EXPECT_FALSE(FindDeviceProfile("tablet"));
}

TEST(DeviceProfileTest, InAWindowTheNotchScalesWithTheHeight) {
  engine::ScreenState screen;
  // The scale is 1266 / 2532 = 0.5, so the top inset of 102 becomes 51 and the bottom one of 141
  // becomes 71, leaving a safe height of 1144.
  ApplyDeviceProfile(*FindDeviceProfile("phone-notch"), screen, 585, 1266);  // half size
  EXPECT_EQ(screen.safeArea, (engine::Rect{0, 51, 585, 1266 - 51 - 71}));    // 70.5 rounds up
  EXPECT_EQ(screen.orientation, engine::ScreenOrientation::Portrait);
}

}  // namespace
