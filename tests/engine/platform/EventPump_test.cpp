// SDL's events reach the engine: focus changes, close requests, odd window
// sizes and unknown gamepads. Events are pushed into SDL's own queue, as the
// window system would, with no window or video device.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/platform/EventPump.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

class EventPumpTest : public testing_support::WorldTest {
 protected:
  static void Push(Uint32 type, Uint8 windowEvent = 0, Sint32 a = 0, Sint32 b = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_WINDOWEVENT) {
      e.window.event = windowEvent;
      e.window.data1 = a;
      e.window.data2 = b;
    } else if (type == SDL_CONTROLLERDEVICEREMOVED) {
      e.cdevice.which = a;
    }
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  EventPump pump{nullptr};
};

TEST_F(EventPumpTest, FocusChangesAreRaisedOnceEach) {
  std::vector<bool> heard;
  World().application.onFocusChanged.Join([&](bool focused) { heard.push_back(focused); });
  Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST);
  Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST);
  pump.Pump(World());
  EXPECT_FALSE(Application::IsFocused());
  Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED);
  pump.Pump(World());
  EXPECT_EQ(heard, (std::vector<bool>{false, true}));
  Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED);  // minimising loses the focus too
  pump.Pump(World());
  EXPECT_EQ(heard.back(), false);
}

TEST_F(EventPumpTest, CloseQuitAndApplicationQuitEndTheLoop) {
  for (Uint32 type : {Uint32(SDL_QUIT), Uint32(SDL_WINDOWEVENT)}) {
    EventPump p(nullptr);
    Push(type, SDL_WINDOWEVENT_CLOSE);
    EXPECT_FALSE(p.CloseRequested());
    p.Pump(World());
    EXPECT_TRUE(p.CloseRequested());
  }
  pump.Pump(World());
  EXPECT_FALSE(pump.CloseRequested());
  Application::Quit();
  pump.Pump(World());
  EXPECT_TRUE(pump.CloseRequested());
}

TEST_F(EventPumpTest, AZeroWindowSizeKeepsTheScreenAndSaysSo) {
  World().screen.SetSize(800, 600);
  Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_SIZE_CHANGED, 0, 0);
  pump.Pump(World());
  EXPECT_EQ(Screen::Width(), 800);
  EXPECT_EQ(Screen::Height(), 600);
  EXPECT_TRUE(Logged("keeping 800x600", LogLevel::Info));
}

TEST_F(EventPumpTest, AGamepadNeverOpenedGoingAwayIsOnlyLogged) {
  Push(SDL_CONTROLLERDEVICEREMOVED, 0, 4242);
  pump.Pump(World());
  EXPECT_EQ(pump.OpenGamepadCount(), 0u);
  EXPECT_TRUE(Logged("never opened", LogLevel::Info));
}

}  // namespace
