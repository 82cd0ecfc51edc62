#pragma once
// The engine's own names for keys, gamepad buttons, axes and sticks, so that
// nothing outside the window module sees a platform's codes. The window turns
// its device events into these and queues them with Input (Input.h).
#include <cstdint>
#include <string_view>

namespace engine {

enum class Key : std::uint8_t {
  Unknown,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Num0,
  Num1,
  Num2,
  Num3,
  Num4,
  Num5,
  Num6,
  Num7,
  Num8,
  Num9,
  Space,
  Enter,
  Escape,
  Tab,
  Backspace,
  Up,
  Down,
  Left,
  Right,
  LeftShift,
  RightShift,
  LeftCtrl,
  RightCtrl,
  LeftAlt,
  RightAlt,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Count
};

enum class GamepadButton : std::uint8_t {
  South,
  East,
  West,
  North,  // the face buttons by position
  Back,
  Guide,
  Start,
  LeftStick,
  RightStick,
  LeftShoulder,
  RightShoulder,
  DpadUp,
  DpadDown,
  DpadLeft,
  DpadRight,
  Count
};

// Stick axes read -1..1 with +x right and +y up; triggers read 0..1.
enum class GamepadAxis : std::uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

enum class GamepadStick : std::uint8_t { Left, Right };

// Names shown to players ("W", "Up Arrow", "South Button"), and back.
std::string_view KeyName(Key key);
Key KeyFromName(std::string_view name);  // Key::Unknown if no key has that name
std::string_view GamepadButtonName(GamepadButton button);
GamepadButton GamepadButtonFromName(std::string_view name);  // GamepadButton::Count if none has that name
std::string_view GamepadStickName(GamepadStick stick);

}  // namespace engine
