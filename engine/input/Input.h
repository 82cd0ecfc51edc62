#pragma once
// The input module's contract: actions (InputAction.h) fed by device events
// through the frame's input step (InputSystem.h), on-screen controls that
// write into virtual controls (OnScreenControl.h), and a facade over the
// current world's input system for the window and for content.
//
//   InputAction& move = Input::System().AddAction("Player1/Move", 0);
//   move.AddBinding(InputBinding::Composite(Key::W, Key::S, Key::A, Key::D));
//   move.performed.Join([](const InputContext& c) { ... c.ReadValue() ... });
//   move.Enable();
//   Input::QueueKey(Key::W, true);   // the window, or a test; performed at the next input step
#include <string>
#include <string_view>

#include "engine/input/InputAction.h"
#include "engine/input/InputDevices.h"
#include "engine/input/InputSystem.h"
#include "engine/input/OnScreenControl.h"

namespace engine {

struct Input {
  static InputSystem& System();  // the current world's, made on first use
  static void QueueKey(Key key, bool down) { System().QueueKey(key, down); }
  static void QueueGamepadAdded(int deviceId, std::string name) {
    System().QueueGamepadAdded(deviceId, std::move(name));
  }
  static void QueueGamepadRemoved(int deviceId) { System().QueueGamepadRemoved(deviceId); }
  static void QueueGamepadButton(int deviceId, GamepadButton b, bool down) {
    System().QueueGamepadButton(deviceId, b, down);
  }
  static void QueueGamepadAxis(int deviceId, GamepadAxis axis, float v) {
    System().QueueGamepadAxis(deviceId, axis, v);
  }
  static void QueueControlWrite(std::string_view path, Vec2 value) { System().QueueControlWrite(path, value); }
  static void QueueFocusLost() { System().QueueFocusLost(); }
  static bool IsKeyDown(Key key) { return System().IsKeyDown(key); }
  static bool WasKeyPressed(Key key) { return System().WasKeyPressed(key); }
};

}  // namespace engine
