/*
 * Queues device events and, at the input step, turns them into action values and notifications.
 * The Queue methods check an event and store it; ProcessInput hands each stored event to Handle,
 * which updates the key, pad or control state and then feeds the bindings that read it. Because
 * Feed runs listeners at once, the loops here must bear actions, bindings and events being added
 * under them. Pad ownership is kept twice, in the pad's owner and in the player's slot, and the
 * two must change together. Saved bindings are found by action name and binding index.
 */
#include "engine/input/InputSystem.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/World.h"

namespace engine {

namespace {
constexpr float kStickPress = 0.5f;     // a stick counts as pushed past half way...
constexpr float kStickRelease = 0.35f;  // ...and as let go below this, so it does not flutter

bool IsZero(Vec2 v) { return v.x == 0.0f && v.y == 0.0f; }

// The dominant axis's direction; a tie goes to the forward and backward axis.
Vec2 Dominant(Vec2 v) {
  // Needs a vector other than zero, since (0, 0) would give (0, -1); PadValue checks the length
  // first. A tie such as (0.6, -0.6) gives (0, -1).
  if (std::fabs(v.x) > std::fabs(v.y)) return {v.x > 0.0f ? 1.0f : -1.0f, 0.0f};
  return {0.0f, v.y > 0.0f ? 1.0f : -1.0f};
}
}  // namespace

InputSystem::InputSystem(World& world) : world_(world) {
  queue_.reserve(64);
  processing_.reserve(64);
}

InputAction& InputSystem::AddAction(std::string name, int player) {
  // Each action is allocated on its own, so the reference returned here stays valid when the list
  // grows.
  actions_.push_back(std::make_unique<InputAction>(std::move(name), player));
  return *actions_.back();
}

InputAction* InputSystem::FindAction(std::string_view name) const {
  for (const auto& a : actions_) {
    if (a->Name() == name) return a.get();
  }
  return nullptr;
}

// ---- queueing ------------------------------------------------------------------

void InputSystem::QueueKey(Key key, bool down) {
  if (!TakesQueuedEvents()) return;
  if (key == Key::Unknown || key >= Key::Count) return;
  Push({EventType::Key, static_cast<std::uint8_t>(key), down, 0, {}});
}

void InputSystem::QueueGamepadAdded(int deviceId, std::string name) {
  if (!TakesQueuedEvents()) return;
  if (name.size() > kMaxGamepadNameBytes) {  // a name is for the log and menus: cut, on a character's edge
    // A byte of the form 10xxxxxx continues a UTF-8 character. If the first byte to be cut is one,
    // the cut moves back to the character's first byte and drops the whole character.
    std::size_t keep = kMaxGamepadNameBytes;
    while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) --keep;
    name.resize(keep);
  }
  pendingPadNames_.push_back(std::move(name));
  // The event has no field for text, so value.x carries the name's index: the third waiting name
  // travels as 2.0.
  Push({EventType::PadAdded, 0, true, deviceId, Vec2(static_cast<float>(pendingPadNames_.size() - 1), 0.0f)});
}

void InputSystem::QueueGamepadRemoved(int deviceId) {
  if (TakesQueuedEvents()) Push({EventType::PadRemoved, 0, false, deviceId, {}});
}

void InputSystem::QueueGamepadButton(int deviceId, GamepadButton button, bool down) {
  if (!TakesQueuedEvents()) return;
  if (button >= GamepadButton::Count) return;
  Push({EventType::PadButton, static_cast<std::uint8_t>(button), down, deviceId, {}});
}

void InputSystem::QueueGamepadAxis(int deviceId, GamepadAxis axis, float value) {
  if (!TakesQueuedEvents()) return;
  if (axis >= GamepadAxis::Count || !std::isfinite(value)) return;
  Push({EventType::PadAxis, static_cast<std::uint8_t>(axis), false, deviceId, Vec2(std::clamp(value, -1.0f, 1.0f), 0)});
}

void InputSystem::QueueControlWrite(std::string_view path, Vec2 value) {
  if (!TakesQueuedEvents()) return;
  if (!std::isfinite(value.x) || !std::isfinite(value.y)) {
    Log::Warning(fmt::format("A non-finite value written to \"{}\" was ignored", path));
    return;
  }
  std::size_t index = 0;
  while (index < controls_.size() && controls_[index].path != path) ++index;
  // The event carries the control's index in its device field, so entries must not move within the
  // list while a write is queued. A new entry reads zero until the step handles the write.
  if (index == controls_.size()) controls_.push_back({std::string(path), Vec2(0.0f)});
  Push({EventType::ControlWrite, 0, true, static_cast<int>(index), value});
}

void InputSystem::QueueFocusLost() {
  if (TakesQueuedEvents()) Push({EventType::FocusLost, 0, false, 0, {}});
}

// ---- the input step --------------------------------------------------------------

void InputSystem::ProcessInput() {
  // Cleared at the start, so presses stay readable from the end of one step until the next.
  keysPressed_.reset();
  padPresses_.clear();
  // Events queued by the listeners below wait for the next step.
  std::swap(queue_, processing_);
  for (const QueuedEvent& e : processing_) Handle(e);
  processing_.clear();
  // A listener may have queued a gamepad during the step; its event holds an index into these
  // names, so they are kept until nothing waits.
  if (queue_.empty()) pendingPadNames_.clear();
}

void InputSystem::Record(const QueuedEvent& e) const {
  InputEventRecord r;
  r.code = e.code;
  r.down = e.down && (e.type == EventType::Key || e.type == EventType::PadButton);
  r.device = e.device;
  r.value = e.value;
  switch (e.type) {
    case EventType::Key:
      r.kind = InputEventKind::Key;
      break;
    case EventType::PadAdded:
      r.kind = InputEventKind::PadAdded;
      // Here value.x is an index into the waiting names, so it is replaced by the name itself.
      r.value = Vec2(0.0f);
      r.text = pendingPadNames_[static_cast<std::size_t>(e.value.x)];
      break;
    case EventType::PadRemoved:
      r.kind = InputEventKind::PadRemoved;
      break;
    case EventType::PadButton:
      r.kind = InputEventKind::PadButton;
      break;
    case EventType::PadAxis:
      r.kind = InputEventKind::PadAxis;
      break;
    case EventType::ControlWrite:
      r.kind = InputEventKind::ControlWrite;
      r.device = 0;
      r.text = controls_[static_cast<std::size_t>(e.device)].path;
      break;
    case EventType::FocusLost:
      r.kind = InputEventKind::FocusLost;
      break;
  }
  tape_->Consumed(r);
}

void InputSystem::Handle(const QueuedEvent& e) {
  // Comes before the handling because HandlePadAdded moves the name out of the waiting list.
  // Repeats are recorded too, as they are dropped only further down.
  if (tape_) Record(e);
  switch (e.type) {
    case EventType::Key:
      HandleKey(static_cast<Key>(e.code), e.down);
      break;
    case EventType::PadAdded:
      HandlePadAdded(e.device, pendingPadNames_[static_cast<std::size_t>(e.value.x)]);
      break;
    case EventType::PadRemoved:
      HandlePadRemoved(e.device);
      break;
    case EventType::PadButton: {
      GamepadInfo* pad = FindPad(e.device);
      if (!pad || !pad->connected) break;
      const std::uint32_t bit = 1u << e.code;
      const bool wasDown = pad->buttons & bit;
      if (wasDown == e.down) break;  // a repeat
      pad->buttons = e.down ? (pad->buttons | bit) : (pad->buttons & ~bit);
      if (e.down && nextButtonListener_) {
        // Taken by a rebinding: no action moves, no menu sees the press.
        auto listener = std::move(nextButtonListener_);
        // Cleared before the call, so a listener set during the call is kept.
        nextButtonListener_ = nullptr;
        listener(pad->deviceId, static_cast<GamepadButton>(e.code));
        break;
      }
      if (e.down) {
        // The claim comes first, so this same press is noted under the new owner and reaches that
        // player's actions.
        ClaimOnFirstUse(*pad);
        padPresses_.emplace_back(pad->owner, static_cast<GamepadButton>(e.code));
      }
      HandlePad(*pad, e.down);
      break;
    }
    case EventType::PadAxis: {
      GamepadInfo* pad = FindPad(e.device);
      if (!pad || !pad->connected) break;
      pad->axes[e.code] = e.value.x;
      const bool pushed = glm::length(Vec2(pad->axes[0], pad->axes[1])) >= kStickPress ||
                          glm::length(Vec2(pad->axes[2], pad->axes[3])) >= kStickPress;
      // Triggers and small drift do not claim: (0.3, 0.3) has a length of about 0.42, short of
      // 0.5.
      if (pushed) ClaimOnFirstUse(*pad);
      HandlePad(*pad, false);
      break;
    }
    case EventType::ControlWrite:
      HandleControlWrite(static_cast<std::size_t>(e.device), e.value);
      break;
    case EventType::FocusLost:
      // Releases go through HandleKey so that held actions cancel. Index 0 is Key::Unknown, which
      // QueueKey never lets in.
      for (std::size_t k = 1; k < keysDown_.size(); ++k) {
        if (keysDown_[k]) HandleKey(static_cast<Key>(k), false);
      }
      break;
  }
}

void InputSystem::HandleKey(Key key, bool down) {
  if (keysDown_[Index(key)] == down) return;  // a repeat, or a release never pressed
  keysDown_[Index(key)] = down;
  if (down) {
    // Marked before the listener below may take the key, so a key used for rebinding still counts
    // as pressed in this step.
    keysPressed_[Index(key)] = true;
    if (nextKeyListener_) {
      auto listener = std::move(nextKeyListener_);
      nextKeyListener_ = nullptr;
      listener(key);
      return;
    }
  }
  // Loops by index, with the size and Enabled read again each time, because a listener reached by
  // Feed may add actions or bindings, or disable this one.
  for (std::size_t a = 0; a < actions_.size(); ++a) {
    InputAction& action = *actions_[a];
    for (std::size_t i = 0; i < action.bindings_.size() && action.Enabled(); ++i) {
      const InputBinding& b = action.bindings_[i];
      // The value comes from all four keys of a composite, not just this one: with W held,
      // pressing D feeds (1, 1).
      if (b.UsesKey(key)) action.Feed(i, KeysValue(b), down);
    }
  }
}

Vec2 InputSystem::KeysValue(const InputBinding& b) const {
  auto held = [&](Key k) { return k != Key::Unknown && keysDown_[Index(k)] ? 1.0f : 0.0f; };
  if (b.kind == BindingKind::Key) return {held(b.keys[0]), 0.0f};
  // Opposite keys cancel out: up and down together give 0.
  return {held(b.keys[3]) - held(b.keys[2]), held(b.keys[0]) - held(b.keys[1])};
}

Vec2 InputSystem::PadValue(const InputBinding& b, const GamepadInfo& pad, Vec2 previous) const {
  auto held = [&](GamepadButton button) { return pad.Held(button) ? 1.0f : 0.0f; };
  switch (b.kind) {
    case BindingKind::GamepadButton:
      return {held(b.button), 0.0f};
    case BindingKind::Dpad:
      return {held(b.buttons[3]) - held(b.buttons[2]), held(b.buttons[0]) - held(b.buttons[1])};
    case BindingKind::Stick: {
      const std::size_t x = b.stick == GamepadStick::Left ? 0 : 2;
      const Vec2 v(pad.axes[x], pad.axes[x + 1]);
      // A length of 0.4 reads as zero from rest but keeps a direction once the stick is pushed.
      const float threshold = IsZero(previous) ? kStickPress : kStickRelease;
      return glm::length(v) >= threshold ? Dominant(v) : Vec2(0.0f);
    }
    default:
      return Vec2(0.0f);
  }
}

// A pad's state changed: each gamepad binding of the actions that read this pad
// takes its new value. Buttons and d-pads perform on a press; a stick performs
// when it points in a new direction.
void InputSystem::HandlePad(GamepadInfo& pad, bool press) {
  for (std::size_t a = 0; a < actions_.size(); ++a) {
    InputAction& action = *actions_[a];
    // Actions with player -1 read any pad, including one without an owner.
    if (action.Player() >= 0 && action.Player() != pad.owner) continue;
    for (std::size_t i = 0; i < action.bindings_.size() && action.Enabled(); ++i) {
      const InputBinding& b = action.bindings_[i];
      if (!b.ReadsGamepad()) continue;
      const Vec2 previous = action.BindingValue(i);
      const Vec2 value = PadValue(b, pad, previous);
      // Without this an axis event within the same direction would perform again, and a press
      // would feed bindings it did not change.
      if (value == previous) continue;
      // A stick swung from left to up performs without passing through zero.
      const bool performs = b.kind == BindingKind::Stick ? !IsZero(value) : press;
      action.Feed(i, value, performs);
    }
  }
}

void InputSystem::HandleControlWrite(std::size_t control, Vec2 value) {
  controls_[control].value = value;
  // The control is looked up by index at each binding: a listener reached by
  // Feed may queue a write to a new control, which grows (and moves) controls_.
  for (std::size_t a = 0; a < actions_.size(); ++a) {
    InputAction& action = *actions_[a];
    for (std::size_t i = 0; i < action.bindings_.size() && action.Enabled(); ++i) {
      const InputBinding& b = action.bindings_[i];
      if (b.kind == BindingKind::Control && b.controlPath == controls_[control].path) action.Feed(i, value, true);
    }
  }
}

// ---- gamepads and players ----------------------------------------------------------

GamepadInfo* InputSystem::FindPad(int deviceId) {
  // padIndex_ holds positions in gamepads_, so entries there must keep their places. A removed pad
  // keeps its entry, which is why the event handlers also check connected.
  const auto it = padIndex_.find(deviceId);
  return it == padIndex_.end() ? nullptr : &gamepads_[it->second];
}

const GamepadInfo* InputSystem::FindPad(int deviceId) const {
  return const_cast<InputSystem*>(this)->FindPad(deviceId);
}

void InputSystem::HandlePadAdded(int deviceId, std::string& name) {
  GamepadInfo* pad = FindPad(deviceId);
  if (!pad) {
    padIndex_.emplace(deviceId, gamepads_.size());
    pad = &gamepads_.emplace_back();
  }
  *pad = GamepadInfo{};
  pad->deviceId = deviceId;
  pad->name = std::move(name);
  pad->connected = true;
  Log::Info(fmt::format("Gamepad {} connected: {}", deviceId, pad->name));
  for (int p = 0; p < kMaxPlayers; ++p) {
    if (players_[static_cast<std::size_t>(p)].lost) {
      ClaimGamepad(deviceId, p);
      break;
    }
  }
}

void InputSystem::HandlePadRemoved(int deviceId) {
  GamepadInfo* pad = FindPad(deviceId);
  if (!pad || !pad->connected) return;
  // Let go of everything it held, so no action stays pushed.
  pad->buttons = 0;
  pad->axes.fill(0.0f);
  // Must run while the pad still has its owner, or HandlePad would skip that player's actions and
  // leave them held.
  HandlePad(*pad, false);
  pad->connected = false;
  Log::Info(fmt::format("Gamepad {} disconnected: {}", deviceId, pad->name));
  const int owner = pad->owner;
  pad->owner = -1;
  if (owner >= 0) {
    // Marked as lost, the player comes first when a pad is next added or used.
    players_[static_cast<std::size_t>(owner)] = {-1, true};
    onGamepadLost.Raise(owner, deviceId);
  }
}

void InputSystem::ClaimGamepad(int deviceId, int player) {
  GamepadInfo* pad = FindPad(deviceId);
  if (!pad || !pad->connected || player < 0 || player >= kMaxPlayers) return;
  if (pad->owner == player) return;
  if (pad->owner >= 0) players_[static_cast<std::size_t>(pad->owner)] = {};
  PlayerSlot& slot = players_[static_cast<std::size_t>(player)];
  // If player 0 holds pad 5 and claims pad 7, pad 5 loses its owner here, and the lines below tie
  // pad 7 to player 0 on both sides.
  if (GamepadInfo* old = FindPad(slot.gamepad)) old->owner = -1;  // one pad per player
  slot = {deviceId, false};
  pad->owner = player;
  onGamepadClaimed.Raise(player, deviceId);
}

void InputSystem::ReleaseGamepad(int deviceId) {
  GamepadInfo* pad = FindPad(deviceId);
  if (!pad || pad->owner < 0) return;
  players_[static_cast<std::size_t>(pad->owner)] = {};
  pad->owner = -1;
}

int InputSystem::GamepadOwner(int deviceId) const {
  const GamepadInfo* pad = FindPad(deviceId);
  return pad ? pad->owner : -1;
}

int InputSystem::PlayerGamepad(int player) const {
  if (player < 0 || player >= kMaxPlayers) return -1;
  return players_[static_cast<std::size_t>(player)].gamepad;
}

void InputSystem::ClaimOnFirstUse(GamepadInfo& pad) {
  if (pad.owner >= 0) return;
  // A player counts only with an enabled action of their own that has a gamepad binding, so one
  // who plays on keys alone takes no pad here. Actions with player -1 do not count.
  auto wantsPad = [&](int player) {
    return std::any_of(actions_.begin(), actions_.end(), [&](const auto& a) {
      return a->Player() == player && a->Enabled() &&
             std::any_of(a->bindings_.begin(), a->bindings_.end(),
                         [](const InputBinding& b) { return b.ReadsGamepad(); });
    });
  };
  // A player who lost a pad comes first, then the lowest player still without one.
  for (int p = 0; p < kMaxPlayers; ++p) {
    if (players_[static_cast<std::size_t>(p)].lost) return ClaimGamepad(pad.deviceId, p);
  }
  for (int p = 0; p < kMaxPlayers; ++p) {
    if (players_[static_cast<std::size_t>(p)].gamepad < 0 && wantsPad(p)) return ClaimGamepad(pad.deviceId, p);
  }
}

bool InputSystem::WasGamepadButtonPressed(GamepadButton button, int player) const {
  return std::any_of(padPresses_.begin(), padPresses_.end(),
                     [&](const auto& p) { return p.second == button && (player < 0 || p.first == player); });
}

Vec2 InputSystem::ControlValue(std::string_view path) const {
  for (const auto& c : controls_) {
    if (c.path == path) return c.value;
  }
  return Vec2(0.0f);
}

// ---- keeping rebound keys and buttons ------------------------------------------------

namespace {

bool Kept(const InputBinding& b) {
  // Sticks, single gamepad buttons and virtual controls are not saved.
  return b.kind == BindingKind::Keys || b.kind == BindingKind::Key || b.kind == BindingKind::Dpad;
}

std::string KeptText(const InputBinding& b) {
  if (b.kind == BindingKind::Dpad) {
    std::string names(GamepadButtonName(b.buttons[0]));
    for (std::size_t k = 1; k < 4; ++k) (names += ',') += GamepadButtonName(b.buttons[k]);
    return names;
  }
  // Written in stored order, up, down, left, right, so WASD is saved as "W,S,A,D", unlike the
  // order DisplayName uses.
  std::string names(KeyName(b.keys[0]));
  if (b.kind == BindingKind::Keys) {
    for (std::size_t k = 1; k < 4; ++k) (names += ',') += KeyName(b.keys[k]);
  }
  return names;
}

// The comma-separated names of `text`, exactly `expected` of them, each known to `find`.
template <class T, class Find>
bool ParseNames(const std::string& text, std::size_t expected, T unknown, Find find, std::array<T, 4>& out) {
  std::size_t count = 0, start = 0;
  while (start <= text.size() && count < 4) {
    // The search gives npos, the largest value, when no comma is left; min turns it into the end
    // of the text.
    const std::size_t end = std::min(text.find(',', start), text.size());
    out[count] = find(std::string_view(text).substr(start, end - start));
    if (out[count++] == unknown) return false;
    start = end + 1;
  }
  // For "W,S,A,D" the names start at 0, 2, 4 and 6, and the last step leaves start at 8, past the
  // size of 7. A fifth name or a trailing comma leaves start within the text, so it fails.
  return count == expected && start > text.size();
}

// The binding that `text` names, of the same kind as `b`; false if it names none.
bool ParseKept(const InputBinding& b, const std::string& text, InputBinding& out) {
  if (b.kind == BindingKind::Dpad) {
    std::array<GamepadButton, 4> buttons{};
    if (!ParseNames(text, 4, GamepadButton::Count, GamepadButtonFromName, buttons)) return false;
    out = InputBinding::Buttons(buttons[0], buttons[1], buttons[2], buttons[3]);
    return true;
  }
  std::array<Key, 4> keys{};
  // The kind comes from the current binding, not from the text, so four names saved for a
  // composite fail when a single key now stands there.
  if (!ParseNames(text, b.kind == BindingKind::Keys ? 4 : 1, Key::Unknown, KeyFromName, keys)) return false;
  out = b.kind == BindingKind::Keys ? InputBinding::Composite(keys[0], keys[1], keys[2], keys[3])
                                    : InputBinding::SingleKey(keys[0]);
  return true;
}

}  // namespace

void InputSystem::SaveKeyBindings(PreferenceStore& store) const {
  for (const auto& a : actions_) {
    for (std::size_t i = 0; i < a->bindings_.size(); ++i) {
      const InputBinding& b = a->bindings_[i];
      // The key holds the binding's index, as in Input/Player1/Move/0, so adding bindings in a
      // different order would match saved text with the wrong one.
      if (Kept(b)) store.SetString(fmt::format("Input/{}/{}", a->Name(), i), KeptText(b));
    }
  }
}

void InputSystem::LoadKeyBindings(const PreferenceStore& store) {
  // Only actions and bindings already added are looked up, so they must exist before this is
  // called. A binding with no saved text, or with text that does not parse, keeps what it has.
  for (const auto& a : actions_) {
    for (std::size_t i = 0; i < a->bindings_.size(); ++i) {
      const InputBinding& b = a->bindings_[i];
      if (!Kept(b)) continue;
      const std::string key = fmt::format("Input/{}/{}", a->Name(), i);
      if (!store.HasKey(key)) continue;
      const std::string text = store.GetString(key);
      InputBinding loaded;
      if (!ParseKept(b, text, loaded)) {
        Log::Warning(fmt::format("Saved {} \"{}\" for {} are not valid; the default ones stay",
                                 b.kind == BindingKind::Dpad ? "buttons" : "keys", text, key));
        continue;
      }
      a->SetBinding(i, std::move(loaded));
    }
  }
}

}  // namespace engine
