// SDL's events reach the engine: keys, the mouse and touches, focus changes,
// close requests, odd window sizes and unknown gamepads. Events are pushed into SDL's own queue, as the
// window system would, with no window or video device.
#include <SDL2/SDL.h>
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/FileCaps.h"
#include "engine/input/Input.h"
#include "engine/platform/EventPump.h"
#include "engine/platform/SdlDevices.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/platform/PointerTarget.h"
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

// A key held when the window loses the focus (or is minimised) never sees its
// release: the pump lets go of it, and the action it drives cancels.
TEST_F(EventPumpTest, LosingTheFocusLetsGoOfHeldKeys) {
  InputAction& move = Input::System().AddAction("Move", 0);
  move.AddBinding(InputBinding::Composite(Key::W, Key::S, Key::A, Key::D));
  move.Enable();
  int canceled = 0;
  move.canceled.Join([&](const InputContext&) { ++canceled; });
  for (Uint8 goes : {Uint8(SDL_WINDOWEVENT_FOCUS_LOST), Uint8(SDL_WINDOWEVENT_MINIMIZED)}) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_W;
    SDL_PushEvent(&e);
    pump.Pump(World());
    World().RunFrames(1);
    ASSERT_TRUE(Input::IsKeyDown(Key::W));
    EXPECT_EQ(move.ReadValue(), Vec2(0, 1));
    const int before = canceled;
    Push(SDL_WINDOWEVENT, goes);
    pump.Pump(World());
    World().RunFrames(1);
    EXPECT_FALSE(Input::IsKeyDown(Key::W)) << int(goes);
    EXPECT_EQ(move.ReadValue(), Vec2(0, 0));
    EXPECT_EQ(canceled, before + 1);
    Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED);
    pump.Pump(World());
  }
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

// A pad plugged in mid-run: SDL's virtual joystick, which SDL maps as a
// gamepad itself, arrives through SDL's own device events; its first press
// claims it for the player whose actions read a gamepad, losing the focus lets
// go of its held button, and unplugging it tells that player the pad is lost.
TEST_F(EventPumpTest, APluggedInGamepadIsClaimedByAPressLetGoOfWithTheFocusAndLost) {
  InputAction& jump = Input::System().AddAction("Jump", 0);
  jump.AddBinding(InputBinding::Button(GamepadButton::South));
  jump.Enable();
  int performed = 0;
  jump.performed.Join([&](const InputContext&) { ++performed; });
  std::vector<std::pair<int, int>> claimed, lost;
  Input::System().onGamepadClaimed.Join([&](int player, int id) { claimed.push_back({player, id}); });
  Input::System().onGamepadLost.Join([&](int player, int id) { lost.push_back({player, id}); });

  SDL_VirtualJoystickDesc pad{};
  pad.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  pad.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  pad.naxes = SDL_CONTROLLER_AXIS_MAX;
  pad.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  pad.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1u;
  pad.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1u;
  pad.name = "Test Pad";
  const int deviceIndex = SDL_JoystickAttachVirtualEx(&pad);
  if (deviceIndex < 0) GTEST_SKIP() << "no virtual joystick here: " << SDL_GetError();
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  pump.Pump(World());
  World().RunFrames(1);
  ASSERT_EQ(pump.OpenGamepadCount(), 1u) << "the pad was not opened as a gamepad";
  EXPECT_TRUE(Logged("Gamepad connected: Test Pad", LogLevel::Info));
  ASSERT_EQ(Input::System().Gamepads().size(), 1u);
  EXPECT_EQ(Input::System().GamepadOwner(id), -1) << "a pad is claimed by a press, not by arriving";

  SDL_Joystick* joystick = SDL_JoystickFromInstanceID(id);
  ASSERT_NE(joystick, nullptr);
  ASSERT_EQ(SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED), 0) << SDL_GetError();
  SDL_JoystickUpdate();
  pump.Pump(World());
  World().RunFrames(1);
  EXPECT_EQ(performed, 1);
  EXPECT_EQ(Input::System().GamepadOwner(id), 0);
  EXPECT_EQ(claimed, (std::vector<std::pair<int, int>>{{0, id}}));

  // Held while the window loses the focus, where SDL sends no release: let go of.
  int canceled = 0;
  jump.canceled.Join([&](const InputContext&) { ++canceled; });
  ASSERT_TRUE(Input::System().Gamepads()[0].Held(GamepadButton::South));
  Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST);
  pump.Pump(World());
  World().RunFrames(1);
  EXPECT_FALSE(Input::System().Gamepads()[0].Held(GamepadButton::South));
  EXPECT_EQ(canceled, 1);
  EXPECT_EQ(Input::System().GamepadOwner(id), 0) << "letting go keeps the pad its player's";

  int index = 0;
  while (index < SDL_NumJoysticks() && SDL_JoystickGetDeviceInstanceID(index) != id) ++index;
  ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
  pump.Pump(World());
  World().RunFrames(1);
  EXPECT_EQ(pump.OpenGamepadCount(), 0u);
  EXPECT_EQ(lost, (std::vector<std::pair<int, int>>{{0, id}}));
}

TEST_F(EventPumpTest, KeysReachTheInputStepAndRepeatsAreNoPresses) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = SDL_SCANCODE_W;
  SDL_PushEvent(&e);
  e.key.repeat = 1;
  e.key.keysym.scancode = SDL_SCANCODE_UP;  // a repeat of a key never pressed: ignored
  SDL_PushEvent(&e);
  pump.Pump(World());
  World().RunFrames(1);
  EXPECT_TRUE(Input::WasKeyPressed(Key::W));
  EXPECT_FALSE(Input::IsKeyDown(Key::Up));
  e.type = SDL_KEYUP;
  e.key.repeat = 0;
  e.key.keysym.scancode = SDL_SCANCODE_W;
  SDL_PushEvent(&e);
  pump.Pump(World());
  World().RunFrames(1);
  EXPECT_FALSE(Input::IsKeyDown(Key::W));
}

TEST_F(EventPumpTest, MouseAndTouchReachTheUiInScreenPixelsFromTheLowerLeft) {
  World().screen.SetSize(800, 600);
  auto& log = platform_test::AddFullScreenTarget(World());
  platform_test::PushLeftButton(true, 100, 50);
  platform_test::PushLeftButton(false, 100, 50);
  platform_test::PushLeftButton(false, 100, 50);  // a second release without a press is dropped
  SDL_Event e{};
  e.type = SDL_FINGERDOWN;
  e.tfinger.fingerId = 0;
  e.tfinger.x = 0.25f;
  e.tfinger.y = 0.75f;
  SDL_PushEvent(&e);
  pump.Pump(World());
  World().RunFrames(1);
  ASSERT_EQ(log.heard.size(), 3u);
  EXPECT_EQ(log.heard[0].id, 0);
  EXPECT_TRUE(log.heard[0].down);
  EXPECT_EQ(log.heard[0].at, Vec2(100, 550));
  EXPECT_FALSE(log.heard[1].down);
  EXPECT_NE(log.heard[2].id, 0) << "a finger is never taken for the mouse";
  EXPECT_EQ(log.heard[2].at, Vec2(200, 150));
}

TEST(SdlDevicesTest, AxesReadUpAsPositiveAndTriggersFromZero) {
  EXPECT_FLOAT_EQ(GamepadAxisValue(GamepadAxis::LeftY, -32768), 1.0f);
  EXPECT_FLOAT_EQ(GamepadAxisValue(GamepadAxis::RightX, 32767), 1.0f);
  EXPECT_FLOAT_EQ(GamepadAxisValue(GamepadAxis::LeftTrigger, -100), 0.0f);
  EXPECT_EQ(KeyFromScancode(SDL_SCANCODE_0), Key::Num0);
  EXPECT_EQ(KeyFromScancode(SDL_SCANCODE_9), Key::Num9);
  EXPECT_EQ(KeyFromScancode(SDL_SCANCODE_F12), Key::F12);
  EXPECT_EQ(KeyFromScancode(SDL_SCANCODE_KP_ENTER), Key::Enter);
  EXPECT_EQ(KeyFromScancode(SDL_SCANCODE_PRINTSCREEN), Key::Unknown);
}

// A player's own gamepad mappings are read under their cap: a file past it is
// refused with the cap named, never handed to SDL to parse.
TEST_F(EventPumpTest, GamepadMappingsPastTheirCapAreRefused) {
  const auto file = DataDir() / "gamecontrollerdb.txt";
  std::filesystem::create_directories(DataDir());
  std::ofstream{file};
  std::filesystem::resize_file(file, kMaxGamepadMappingsFileBytes + 1);  // sparse: costs no disk
  pump.LoadGamepadMappings(file.string());
  EXPECT_TRUE(Logged(fmt::format("larger than the {} bytes", kMaxGamepadMappingsFileBytes)));
  pump.LoadGamepadMappings((DataDir() / "none.txt").string());  // no file of the player's: nothing said
  EXPECT_FALSE(Logged("none.txt"));
}

}  // namespace
