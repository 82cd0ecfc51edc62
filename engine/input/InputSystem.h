#pragma once
// The input step of the frame: device events queued by the window (or by a
// test, a bot, a replay) become action notifications, in the order they came.
//
// Devices are the keyboard, gamepads (by the window's device id) and virtual
// controls named by a path, which on-screen controls write to. Pointers (mouse
// and touches) go to the UI's event system (UiSystem::QueuePointer).
//
// Each gamepad is claimed by one player: explicitly, or by the first press of an unclaimed pad, which goes to
// a player who lost a pad, else to the lowest player whose enabled actions
// read a gamepad and who has none. A claimed pad that goes away raises
// onGamepadLost; the next pad that comes back to that player raises
// onGamepadClaimed again.
//
// Queueing never allocates once the queue has grown to its working size.
#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Subsystem.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputDevices.h"
#include "engine/input/InputTape.h"

namespace engine {

class World;
class PreferenceStore;

struct GamepadInfo {
  int deviceId = -1;
  std::string name;
  bool connected = false;
  int owner = -1;  // the claiming player, -1 if none
  std::uint32_t buttons = 0;
  std::array<float, static_cast<std::size_t>(GamepadAxis::Count)> axes{};
  bool Held(GamepadButton b) const { return (buttons >> static_cast<unsigned>(b)) & 1u; }
};

class InputSystem final : public Subsystem {
 public:
  static constexpr int kMaxPlayers = 4;
  static constexpr std::size_t kMaxGamepadNameBytes = 128;  // longer names a pad reports are cut

  explicit InputSystem(World& world);
  int Order() const override { return -100; }
  void ProcessInput() override;

  // ---- actions (owned here for the world's life)
  InputAction& AddAction(std::string name, int player = -1);
  InputAction* FindAction(std::string_view name) const;

  // ---- device events, carried out at the next input step
  void QueueKey(Key key, bool down);
  void QueueGamepadAdded(int deviceId, std::string name);
  void QueueGamepadRemoved(int deviceId);
  void QueueGamepadButton(int deviceId, GamepadButton button, bool down);
  void QueueGamepadAxis(int deviceId, GamepadAxis axis, float value);
  void QueueControlWrite(std::string_view path, Vec2 value);
  // The window lost the keyboard: every held key counts as released (the
  // platform may never send those releases), so none stays stuck.
  void QueueFocusLost();

  // ---- device state, as of the last input step
  bool IsKeyDown(Key key) const { return keysDown_[Index(key)]; }
  bool WasKeyPressed(Key key) const { return keysPressed_[Index(key)]; }  // in the last input step
  // A button pressed in the last input step on a pad of `player` (-1: any pad).
  bool WasGamepadButtonPressed(GamepadButton button, int player = -1) const;
  Vec2 ControlValue(std::string_view path) const;  // the last value written, (0, 0) if none
  std::span<const GamepadInfo> Gamepads() const { return gamepads_; }

  // ---- players and their gamepads
  void ClaimGamepad(int deviceId, int player);
  void ReleaseGamepad(int deviceId);
  int GamepadOwner(int deviceId) const;
  int PlayerGamepad(int player) const;  // the connected pad the player holds, -1 if none
  Event<int, int> onGamepadClaimed;     // (player, deviceId)
  Event<int, int> onGamepadLost;        // (player, deviceId)

  // ---- rebinding: the next key pressed goes to `callback` instead of the actions
  void ListenForNextKey(Callback<Key> callback) { nextKeyListener_ = std::move(callback); }
  // The next gamepad button pressed, on any connected pad, goes to `callback`
  // (device id, button) instead of the actions, the pad claims and the menus.
  void ListenForNextGamepadButton(Callback<int, GamepadButton> callback) { nextButtonListener_ = std::move(callback); }
  // Keyboard bindings are kept in the preferences as key names ("W,S,A,D"),
  // gamepad button sets as button names ("D-Pad Up,D-Pad Down,...").
  void SaveKeyBindings(PreferenceStore& store) const;
  void LoadKeyBindings(const PreferenceStore& store);

  // ---- recording and replaying (InputTape.h)
  void SetTape(InputTape* tape) { tape_ = tape; }  // null: none
  InputTape* Tape() const { return tape_; }
  // While replaying, only events queued inside Inject are taken (also the UI's pointers).
  void SetReplaying(bool replaying) { replaying_ = replaying; }
  bool TakesQueuedEvents() const { return !replaying_ || injecting_; }
  template <class QueueEvents>
  void Inject(QueueEvents&& queue) {
    injecting_ = true;
    queue();
    injecting_ = false;
  }

 private:
  enum class EventType : std::uint8_t { Key, PadAdded, PadRemoved, PadButton, PadAxis, ControlWrite, FocusLost };
  struct QueuedEvent {
    EventType type;
    std::uint8_t code;  // key, button or axis
    bool down;
    int device;  // gamepad id, control index, or index of a pending pad name
    Vec2 value;
  };
  struct VirtualControl {
    std::string path;
    Vec2 value{0.0f};
  };
  struct PlayerSlot {
    int gamepad = -1;
    bool lost = false;  // its pad went away and it waits for another
  };

  static std::size_t Index(Key key) { return static_cast<std::size_t>(key); }
  void Push(QueuedEvent e) { queue_.push_back(e); }
  void Handle(const QueuedEvent& e);
  void Record(const QueuedEvent& e) const;
  void HandleKey(Key key, bool down);
  void HandlePadAdded(int deviceId, std::string& name);
  void HandlePadRemoved(int deviceId);
  void HandlePad(GamepadInfo& pad, bool press);
  void HandleControlWrite(std::size_t control, Vec2 value);
  GamepadInfo* FindPad(int deviceId);
  const GamepadInfo* FindPad(int deviceId) const;
  void ClaimOnFirstUse(GamepadInfo& pad);
  Vec2 KeysValue(const InputBinding& b) const;
  Vec2 PadValue(const InputBinding& b, const GamepadInfo& pad, Vec2 previous) const;

  World& world_;
  std::vector<std::unique_ptr<InputAction>> actions_;
  std::vector<QueuedEvent> queue_, processing_;
  std::vector<std::string> pendingPadNames_;
  std::vector<GamepadInfo> gamepads_;              // in the order they first came
  std::unordered_map<int, std::size_t> padIndex_;  // device id -> place in gamepads_
  std::vector<VirtualControl> controls_;
  std::array<PlayerSlot, kMaxPlayers> players_{};
  std::bitset<static_cast<std::size_t>(Key::Count)> keysDown_, keysPressed_;
  std::vector<std::pair<int, GamepadButton>> padPresses_;  // (owner, button) this step
  Callback<Key> nextKeyListener_;
  Callback<int, GamepadButton> nextButtonListener_;
  InputTape* tape_ = nullptr;
  bool replaying_ = false;
  bool injecting_ = false;
};

}  // namespace engine
