/*
 * Translates SDL's key, button and axis codes into the engine's own enums, and raw stick and
 * trigger readings into floats. The functions keep no state. EventPump calls them while it drains
 * the event queue and drops what they do not recognise: a key that comes back as Unknown, a button
 * or axis whose lookup returns false. An axis event passes through two of them in order, since the
 * scaling needs the engine's axis to choose sign and range.
 */
#include "engine/platform/SdlDevices.h"

#include <algorithm>

namespace engine {

// Scancodes name a key's place on the board, not its label: on a French layout the key marked A
// arrives as SDL_SCANCODE_Q.
Key KeyFromScancode(SDL_Scancode code) {
  // The three ranges are mapped by offset, so Key must keep each run gapless and in SDL's order:
  // SDL_SCANCODE_C is A + 2 and becomes Key::A + 2.
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) {
    return static_cast<Key>(static_cast<int>(Key::A) + (code - SDL_SCANCODE_A));
  }
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) {
    return static_cast<Key>(static_cast<int>(Key::Num1) + (code - SDL_SCANCODE_1));
  }
  if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12) {
    return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDL_SCANCODE_F1));
  }
  switch (code) {
    // SDL numbers 0 after 9, outside the range from 1 to 9 handled above.
    case SDL_SCANCODE_0:
      return Key::Num0;
    case SDL_SCANCODE_SPACE:
      return Key::Space;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      return Key::Enter;
    case SDL_SCANCODE_ESCAPE:
      return Key::Escape;
    case SDL_SCANCODE_TAB:
      return Key::Tab;
    case SDL_SCANCODE_BACKSPACE:
      return Key::Backspace;
    case SDL_SCANCODE_UP:
      return Key::Up;
    case SDL_SCANCODE_DOWN:
      return Key::Down;
    case SDL_SCANCODE_LEFT:
      return Key::Left;
    case SDL_SCANCODE_RIGHT:
      return Key::Right;
    case SDL_SCANCODE_LSHIFT:
      return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT:
      return Key::RightShift;
    case SDL_SCANCODE_LCTRL:
      return Key::LeftCtrl;
    case SDL_SCANCODE_RCTRL:
      return Key::RightCtrl;
    case SDL_SCANCODE_LALT:
      return Key::LeftAlt;
    case SDL_SCANCODE_RALT:
      return Key::RightAlt;
    default:
      return Key::Unknown;
  }
}

// `out` is written only when the result is true; callers that pass an unset variable must test the
// result first.
bool GamepadButtonFromSdl(Uint8 button, GamepadButton& out) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      out = GamepadButton::South;
      return true;
    case SDL_CONTROLLER_BUTTON_B:
      out = GamepadButton::East;
      return true;
    case SDL_CONTROLLER_BUTTON_X:
      out = GamepadButton::West;
      return true;
    case SDL_CONTROLLER_BUTTON_Y:
      out = GamepadButton::North;
      return true;
    case SDL_CONTROLLER_BUTTON_BACK:
      out = GamepadButton::Back;
      return true;
    case SDL_CONTROLLER_BUTTON_GUIDE:
      out = GamepadButton::Guide;
      return true;
    case SDL_CONTROLLER_BUTTON_START:
      out = GamepadButton::Start;
      return true;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
      out = GamepadButton::LeftStick;
      return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
      out = GamepadButton::RightStick;
      return true;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      out = GamepadButton::LeftShoulder;
      return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      out = GamepadButton::RightShoulder;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      out = GamepadButton::DpadUp;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      out = GamepadButton::DpadDown;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      out = GamepadButton::DpadLeft;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      out = GamepadButton::DpadRight;
      return true;
    default:
      return false;
  }
}

bool GamepadAxisFromSdl(Uint8 axis, GamepadAxis& out) {
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
      out = GamepadAxis::LeftX;
      return true;
    case SDL_CONTROLLER_AXIS_LEFTY:
      out = GamepadAxis::LeftY;
      return true;
    case SDL_CONTROLLER_AXIS_RIGHTX:
      out = GamepadAxis::RightX;
      return true;
    case SDL_CONTROLLER_AXIS_RIGHTY:
      out = GamepadAxis::RightY;
      return true;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
      out = GamepadAxis::LeftTrigger;
      return true;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
      out = GamepadAxis::RightTrigger;
      return true;
    default:
      return false;
  }
}

float GamepadAxisValue(GamepadAxis axis, Sint16 raw) {
  // The negative side reaches one step further: -32768 / 32767 is just below -1, and the clamp
  // brings it back.
  const float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
  switch (axis) {
    case GamepadAxis::LeftY:
    case GamepadAxis::RightY:
      // A stick pushed fully up reads -32768, is clamped to -1 and comes out as +1.
      return -v;  // SDL's y grows downwards
    case GamepadAxis::LeftTrigger:
    case GamepadAxis::RightTrigger:
      return std::max(0.0f, v);
    default:
      return v;
  }
}

}  // namespace engine
