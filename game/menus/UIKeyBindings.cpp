/*
 * Shows and changes single directions of the input actions' bindings. The bindings themselves stay
 * in the input system: every label is read from there through BindingOf, and a change is written
 * back by SetKey or SetButton. A press on a slot's button runs StartRebind, which sets `waiting`
 * and listens to both kinds of device; TakeKey or TakeButton then stops the listening, clears
 * `waiting` and either gives up or swaps, sets and goes through Rebound to save. `waiting` is the
 * slot's index, or -1 when nothing waits, and Refresh has to follow each change of it.
 */
#include "game/menus/UIKeyBindings.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/FocusNavigator.h"

using namespace engine;

namespace {

// The one gate before a slot is used: null for an unknown action, a binding index past the end, a
// direction outside 0..3, or a binding of the other kind than the slot expects. Callers index the
// four-element arrays by direction without a check of their own because of it.
const InputBinding* BindingOf(const UIKeyBindings::Slot& slot) {
  const InputAction* action = Input::System().FindAction(slot.action);
  if (!action || slot.binding >= action->Bindings().size() || slot.direction < 0 || slot.direction > 3) return nullptr;
  const InputBinding& b = action->Bindings()[slot.binding];
  return b.kind == (slot.gamepad ? BindingKind::Dpad : BindingKind::Keys) ? &b : nullptr;
}

// "Up Arrow" reads "Up" on a key's small button; the column says which way it goes.
std::string ShortName(Key key) {
  std::string name(KeyName(key));
  if (const auto at = name.find(" Arrow"); at != std::string::npos) name.erase(at);
  return name;
}

// A button's name as it fits a small key button, by the face letters most pads wear.
std::string_view ShortName(GamepadButton button) {
  switch (button) {
    case GamepadButton::South:
      return "A";
    case GamepadButton::East:
      return "B";
    case GamepadButton::West:
      return "X";
    case GamepadButton::North:
      return "Y";
    case GamepadButton::LeftShoulder:
      return "LB";
    case GamepadButton::RightShoulder:
      return "RB";
    case GamepadButton::LeftStick:
      return "LS";
    case GamepadButton::RightStick:
      return "RS";
    case GamepadButton::DpadUp:
      return "D-Up";
    case GamepadButton::DpadDown:
      return "D-Down";
    case GamepadButton::DpadLeft:
      return "D-Left";
    case GamepadButton::DpadRight:
      return "D-Right";
    default:
      return GamepadButtonName(button);
  }
}

// B goes back, as everywhere in the menus; Start pauses, and the others are the system's.
bool CancelsOnPad(GamepadButton button) {
  // TakeButton returns on these before it sets anything, so none of the four can be chosen for a
  // direction here.
  return button == GamepadButton::East || button == GamepadButton::Start || button == GamepadButton::Back ||
         button == GamepadButton::Guide;
}

}  // namespace

void UIKeyBindings::OnCreate() {
  // Loaded before the Refresh below, so the first labels already show the kept bindings.
  Input::System().LoadKeyBindings(GetWorld().preferences);
  clicks.resize(slots.size());
  for (std::size_t i = 0; i < slots.size(); ++i) {
    // The callback keeps the slot's index, not the slot, so `slots` must keep its order and size
    // once the panel is made.
    clicks[i].Bind(slots[i].button.Get(), [this, i] { StartRebind(static_cast<int>(i)); });
  }
  resetClick.Bind(resetButton.Get(), [this] { ResetControls(); });
  Refresh();
}

void UIKeyBindings::OnDestroy() {
  for (auto& c : clicks) c.Unbind();
  resetClick.Unbind();
  // A rebinding still waiting must not call into a panel that is gone.
  if (IsWaiting()) StopListening();
}

Key UIKeyBindings::KeyOf(const Slot& slot) const {
  // A gamepad slot gives Key::Unknown here, which lets TakeKey's swap run over slots of both
  // kinds.
  const InputBinding* b = slot.gamepad ? nullptr : BindingOf(slot);
  return b ? b->keys[static_cast<std::size_t>(slot.direction)] : Key::Unknown;
}

GamepadButton UIKeyBindings::ButtonOf(const Slot& slot) const {
  const InputBinding* b = slot.gamepad ? BindingOf(slot) : nullptr;
  return b ? b->buttons[static_cast<std::size_t>(slot.direction)] : GamepadButton::Count;
}

void UIKeyBindings::Refresh() {
  for (std::size_t i = 0; i < slots.size(); ++i) {
    TextLabel* label = slots[i].label.Get();
    if (!label) continue;
    if (static_cast<int>(i) == waiting) {
      label->SetText(waitingText);
    } else if (slots[i].gamepad) {
      const GamepadButton button = ButtonOf(slots[i]);
      label->SetText(button == GamepadButton::Count ? std::string("-") : std::string(ShortName(button)));
    } else {
      const Key key = KeyOf(slots[i]);
      label->SetText(key == Key::Unknown ? std::string("-") : ShortName(key));
    }
  }
  if (TextLabel* label = prompt.Get()) {
    const bool pad = waiting >= 0 && slots[static_cast<std::size_t>(waiting)].gamepad;
    label->SetText(waiting < 0 ? std::string() : pad ? buttonPrompt : keyPrompt);
  }
  for (const PadLine& line : padLines) {
    TextLabel* label = line.label.Get();
    const InputAction* action = Input::System().FindAction(line.action);
    if (!label || !action) continue;
    std::string text;
    for (const InputBinding& b : action->Bindings()) {
      if (!b.ReadsGamepad() || b.kind == BindingKind::Dpad) continue;  // the buttons show in their places
      if (!text.empty()) text += ", ";
      text += b.DisplayName();
    }
    // Two names "X" and "Y" read "X, Y also moves"; with no such binding the line is emptied.
    label->SetText(text.empty() ? std::string() : text + " also moves");
  }
}

void UIKeyBindings::StartRebind(int slot) {
  if (!BindingOf(slots[static_cast<std::size_t>(slot)])) return;
  // The callbacks below carry no slot and read `waiting` when they fire, so pressing another place
  // during a wait moves the wait there.
  waiting = slot;
  Refresh();
  const Ref<UIKeyBindings> self = this;
  Input::System().ListenForNextKey([self](Key key) {
    if (UIKeyBindings* panel = self.Get()) panel->TakeKey(key);
  });
  Input::System().ListenForNextGamepadButton([self](int, GamepadButton button) {
    if (UIKeyBindings* panel = self.Get()) panel->TakeButton(button);
  });
}

void UIKeyBindings::ResetControls() {
  if (IsWaiting()) StopListening();
  // Cleared before Refresh, or the place would go on showing the waiting text.
  waiting = -1;
  if (restoreDefaults) restoreDefaults();
  // Saved after the defaults are back, so the preferences hold them and not the player's former
  // keys.
  Input::System().SaveKeyBindings(GetWorld().preferences);
  onRebound();
  Log::Info("Controls reset to the game's own keys and buttons");
  Refresh();
}

void UIKeyBindings::StopListening() {
  // A rebind listens on both devices and one press ends it, so both listeners go together; one
  // left behind would take a later press. `waiting` is left to the caller.
  Input::System().ListenForNextKey({});
  Input::System().ListenForNextGamepadButton({});
}

void UIKeyBindings::TakeKey(Key key) {
  // The key was for this panel, not for the menus' navigation.
  FocusNavigator::IgnoreKeysThisFrame();
  StopListening();
  // Taken and cleared first, so that on each way out Refresh shows real bindings again.
  const int slot = waiting;
  waiting = -1;
  if (slot < 0 || key == Key::Escape) return Refresh();
  const Slot& target = slots[static_cast<std::size_t>(slot)];
  const Key old = KeyOf(target);
  if (target.gamepad || old == Key::Unknown) return Refresh();  // a key for a button's place: let go
  // The old key goes to whichever slot holds the new one, in any action. With up, down, left,
  // right on W, S, A, D, pressing S for up first gives down W, then up S: S, W, A, D. `old` is
  // read beforehand because the target is overwritten last.
  for (std::size_t i = 0; i < slots.size(); ++i) {
    if (static_cast<int>(i) != slot && KeyOf(slots[i]) == key) SetKey(slots[i], old);
  }
  SetKey(target, key);
  Rebound(target, KeyName(key));
}

void UIKeyBindings::TakeButton(GamepadButton button) {
  // The press never reached the navigation (the input system kept it), nor did a key.
  StopListening();
  const int slot = waiting;
  waiting = -1;
  if (slot < 0 || CancelsOnPad(button)) return Refresh();
  const Slot& target = slots[static_cast<std::size_t>(slot)];
  const GamepadButton old = ButtonOf(target);
  if (!target.gamepad || old == GamepadButton::Count) return Refresh();  // a button for a key's place: let go
  // Each player's pad is its own: a button trades places only within the same action.
  for (std::size_t i = 0; i < slots.size(); ++i) {
    const Slot& other = slots[i];
    // If two actions both use South, giving the first one's left South does not touch the second;
    // only a direction of the same binding would receive the old button.
    if (static_cast<int>(i) == slot || other.action != target.action || other.binding != target.binding) continue;
    if (ButtonOf(other) == button) SetButton(other, old);
  }
  SetButton(target, button);
  Rebound(target, GamepadButtonName(button));
}

void UIKeyBindings::Rebound(const Slot& target, std::string_view name) {
  // Saved before the callback, so whoever listens finds the change already kept.
  Input::System().SaveKeyBindings(GetWorld().preferences);
  onRebound();
  Log::Info("Rebound " + target.action + " to " + std::string(name));
  Refresh();
}

void UIKeyBindings::SetKey(const Slot& slot, Key key) {
  const InputBinding* b = BindingOf(slot);
  if (!b) return;
  // A binding is replaced whole, so the other three keys are copied and handed back with the new
  // one: W, S, A, D with Q for direction 2 becomes W, S, Q, D. FindAction needs no check below, as
  // BindingOf has just found the same action.
  std::array<Key, 4> keys = b->keys;
  keys[static_cast<std::size_t>(slot.direction)] = key;
  Input::System()
      .FindAction(slot.action)
      ->SetBinding(slot.binding, InputBinding::Composite(keys[0], keys[1], keys[2], keys[3]));
}

void UIKeyBindings::SetButton(const Slot& slot, GamepadButton button) {
  const InputBinding* b = BindingOf(slot);
  if (!b) return;
  // The same copy, change and write back as in SetKey, for the four buttons.
  std::array<GamepadButton, 4> buttons = b->buttons;
  buttons[static_cast<std::size_t>(slot.direction)] = button;
  Input::System()
      .FindAction(slot.action)
      ->SetBinding(slot.binding, InputBinding::Buttons(buttons[0], buttons[1], buttons[2], buttons[3]));
}
