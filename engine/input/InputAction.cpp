/*
 * Builds the bindings an action listens to and runs the action's own state: its phase, its value
 * and the last value of each binding. AddBinding grows two lists in step, so one index names a
 * binding and its value in SetBinding and Feed. The input system calls Feed, which works out the
 * action's value from its bindings and raises performed or canceled. An action starts disabled,
 * and Feed does nothing until Enable is called.
 */
#include "engine/input/InputAction.h"

namespace engine {

namespace {
bool IsZero(Vec2 v) { return v.x == 0.0f && v.y == 0.0f; }
}  // namespace

InputBinding InputBinding::Composite(Key up, Key down, Key left, Key right) {
  InputBinding b;
  b.kind = BindingKind::Keys;
  b.keys = {up, down, left, right};
  return b;
}

InputBinding InputBinding::SingleKey(Key key) {
  InputBinding b;
  b.kind = BindingKind::Key;
  b.keys = {key, Key::Unknown, Key::Unknown, Key::Unknown};
  return b;
}

InputBinding InputBinding::Button(GamepadButton button) {
  InputBinding b;
  b.kind = BindingKind::GamepadButton;
  b.button = button;
  return b;
}

InputBinding InputBinding::StickDirection(GamepadStick stick) {
  InputBinding b;
  b.kind = BindingKind::Stick;
  b.stick = stick;
  return b;
}

InputBinding InputBinding::DirectionPad() {
  InputBinding b;
  b.kind = BindingKind::Dpad;
  return b;
}

InputBinding InputBinding::Buttons(GamepadButton up, GamepadButton down, GamepadButton left, GamepadButton right) {
  InputBinding b;
  b.kind = BindingKind::Dpad;
  b.buttons = {up, down, left, right};
  return b;
}

InputBinding InputBinding::Control(std::string path) {
  InputBinding b;
  b.kind = BindingKind::Control;
  b.controlPath = std::move(path);
  return b;
}

// Only keys[0] counts for a single key; its other slots hold Key::Unknown.
bool InputBinding::UsesKey(Key key) const {
  if (kind == BindingKind::Key) return keys[0] == key;
  if (kind != BindingKind::Keys) return false;
  for (Key k : keys) {
    if (k == key) return true;
  }
  return false;
}

bool InputBinding::UsesButton(GamepadButton b) const {
  if (kind == BindingKind::GamepadButton) return button == b;
  if (kind != BindingKind::Dpad) return false;
  for (GamepadButton own : buttons) {
    if (own == b) return true;
  }
  return false;
}

std::string InputBinding::DisplayName() const {
  switch (kind) {
    case BindingKind::Keys: {
      // Shown in the order players say them: up, left, down, right.
      std::string s(KeyName(keys[0]));
      // Keys are stored up, down, left, right, so {W, S, A, D} read at 0, 2, 1, 3 gives "W/A/S/D".
      for (int i : {2, 1, 3}) (s += '/') += KeyName(keys[static_cast<std::size_t>(i)]);
      return s;
    }
    case BindingKind::Key:
      return std::string(KeyName(keys[0]));
    case BindingKind::Stick:
      return std::string(GamepadStickName(stick));
    case BindingKind::Dpad: {
      // Compared with a fresh d-pad binding, so a rebound one falls through and lists its buttons.
      if (buttons == DirectionPad().buttons) return "D-Pad";
      std::string s(GamepadButtonName(buttons[0]));
      for (int i : {2, 1, 3}) (s += '/') += GamepadButtonName(buttons[static_cast<std::size_t>(i)]);
      return s;
    }
    case BindingKind::GamepadButton:
      return std::string(GamepadButtonName(button));
    case BindingKind::Control:
      return controlPath;
  }
  return {};
}

std::size_t InputAction::AddBinding(InputBinding binding) {
  bindings_.push_back(std::move(binding));
  bindingValues_.push_back(Vec2(0.0f));
  return bindings_.size() - 1;
}

void InputAction::SetBinding(std::size_t index, InputBinding binding) {
  if (index >= bindings_.size()) return;
  bindings_[index] = std::move(binding);
  // The old binding's value is cleared first, so the scan below can find only values of the other
  // bindings; the last non-zero one wins.
  bindingValues_[index] = Vec2(0.0f);
  value_ = Vec2(0.0f);
  for (Vec2 v : bindingValues_) {
    if (!IsZero(v)) value_ = v;
  }
}

std::string InputAction::DisplayString() const {
  std::string s;
  for (const InputBinding& b : bindings_) {
    if (!s.empty()) s += " | ";
    s += b.DisplayName();
  }
  return s;
}

void InputAction::Enable() {
  // Enabling twice must not reset the phase of an action that is being held.
  if (phase_ == InputActionPhase::Disabled) phase_ = InputActionPhase::Waiting;
}

void InputAction::Disable() {
  phase_ = InputActionPhase::Disabled;
  value_ = Vec2(0.0f);
  for (Vec2& v : bindingValues_) v = Vec2(0.0f);
}

void InputAction::Feed(std::size_t binding, Vec2 value, bool press) {
  if (!Enabled() || binding >= bindingValues_.size()) return;
  bindingValues_[binding] = value;
  if (!IsZero(value)) {
    value_ = value;
    // Without a press the value changes silently: going from W and D to D alone gives (1, 0) and
    // no notification.
    if (press) {
      phase_ = InputActionPhase::Performed;
      performed.Raise(InputContext{phase_, value_, this});
    }
    return;
  }
  // This binding let go; another one still held keeps the action going.
  for (Vec2 v : bindingValues_) {
    if (!IsZero(v)) {
      value_ = v;
      return;
    }
  }
  value_ = Vec2(0.0f);
  if (phase_ == InputActionPhase::Performed) {
    phase_ = InputActionPhase::Canceled;
    canceled.Raise(InputContext{phase_, value_, this});
    // A listener may have disabled the action during the raise, and that must not be turned back
    // into Waiting.
    if (phase_ == InputActionPhase::Canceled) phase_ = InputActionPhase::Waiting;
  }
}

}  // namespace engine
