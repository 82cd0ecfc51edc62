#pragma once
// Input actions: what gameplay listens to instead of devices.
//
// An action has a two-float value and a list of bindings (keyboard composites,
// single keys, gamepad sticks, d-pads and buttons, virtual controls named by a
// path). While enabled it raises `performed` and `canceled`:
//   - a press (a key of a composite, a button, a stick pushed into a new
//     direction) or any write of a non-zero value into a bound virtual control
//     performs, even when the value does not change: two equal swipes, two hops;
//   - a binding that falls back to zero, with no other binding still held,
//     cancels; a zero write performs nothing;
//   - releasing one key of a held pair only updates the value (a key release is
//     never a move).
// Notifications come from the input step of the frame (InputSystem).
#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/input/InputDevices.h"

namespace engine {

class InputAction;

enum class InputActionPhase : std::uint8_t { Disabled, Waiting, Performed, Canceled };

// What a listener of an action's notification is told.
struct InputContext {
  InputActionPhase phase = InputActionPhase::Waiting;
  Vec2 value{0.0f};
  const InputAction* action = nullptr;

  Vec2 ReadValue() const { return value; }
  bool Performed() const { return phase == InputActionPhase::Performed; }
};

enum class BindingKind : std::uint8_t { Keys, Key, Stick, Dpad, GamepadButton, Control };

struct InputBinding {
  BindingKind kind = BindingKind::Keys;
  std::array<Key, 4> keys{};  // Keys: up, down, left, right; Key: keys[0]
  GamepadStick stick = GamepadStick::Left;
  GamepadButton button = GamepadButton::South;
  // Dpad: the four buttons read as up, down, left, right (the d-pad's own unless rebound).
  std::array<GamepadButton, 4> buttons{GamepadButton::DpadUp, GamepadButton::DpadDown, GamepadButton::DpadLeft,
                                       GamepadButton::DpadRight};
  std::string controlPath;  // Control: the virtual control's path, e.g. "OnScreen/Swipe1"

  // Four keys giving (right - left, up - down).
  static InputBinding Composite(Key up, Key down, Key left, Key right);
  // One key or button giving (1, 0) while held.
  static InputBinding SingleKey(Key key);
  static InputBinding Button(GamepadButton button);
  // A stick read as a d-pad: the dominant axis's direction once pushed past half way.
  static InputBinding StickDirection(GamepadStick stick);
  static InputBinding DirectionPad();
  // Four gamepad buttons giving (right - left, up - down), as the d-pad does.
  static InputBinding Buttons(GamepadButton up, GamepadButton down, GamepadButton left, GamepadButton right);
  static InputBinding Control(std::string path);

  bool ReadsGamepad() const {
    return kind == BindingKind::Stick || kind == BindingKind::Dpad || kind == BindingKind::GamepadButton;
  }
  bool UsesKey(Key key) const;
  bool UsesButton(GamepadButton button) const;
  // What players read in the controls screen: "W/A/S/D", "Left Stick", "D-Pad"
  // (a rebound d-pad names its buttons).
  std::string DisplayName() const;
};

class InputAction {
 public:
  // `player` is the player whose gamepad the action reads (0-based); -1 reads any gamepad.
  InputAction(std::string name, int player) : name_(std::move(name)), player_(player) {}
  InputAction(const InputAction&) = delete;
  InputAction& operator=(const InputAction&) = delete;

  const std::string& Name() const { return name_; }
  int Player() const { return player_; }

  std::size_t AddBinding(InputBinding binding);
  // Rebinding: takes effect at once; a held value of the old binding is dropped.
  void SetBinding(std::size_t index, InputBinding binding);
  std::span<const InputBinding> Bindings() const { return bindings_; }
  // Every binding's name, joined by " | ".
  std::string DisplayString() const;

  // Disabling drops the value without a notification.
  void Enable();
  void Disable();
  bool Enabled() const { return phase_ != InputActionPhase::Disabled; }
  InputActionPhase Phase() const { return phase_; }
  Vec2 ReadValue() const { return value_; }

  Event<const InputContext&> performed;
  Event<const InputContext&> canceled;

 private:
  friend class InputSystem;
  // A binding's new value; `press` performs when the value is not zero.
  void Feed(std::size_t binding, Vec2 value, bool press);
  Vec2 BindingValue(std::size_t binding) const { return bindingValues_[binding]; }

  std::string name_;
  int player_;
  std::vector<InputBinding> bindings_;
  std::vector<Vec2> bindingValues_;
  Vec2 value_{0.0f};
  InputActionPhase phase_ = InputActionPhase::Disabled;
};

}  // namespace engine
