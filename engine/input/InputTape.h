#pragma once
// Recording and replaying a run's input. A tape set on the input system hears
// every device event as the frame's input step carries it out, in that order:
// keys, gamepads, virtual controls and focus losses (InputSystem), then the
// UI's pointer events (UiSystem, later in the same step).
//
// While the input system replays, events queued by anyone else (the window,
// scripted presses, on-screen controls answering a pointer) are dropped, and
// so are the window's focus changes: the replay holds them all, and lets its
// own in with InputSystem::Inject.
#include <cstdint>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

enum class InputEventKind : std::uint8_t {
  Key,
  PadAdded,
  PadRemoved,
  PadButton,
  PadAxis,
  ControlWrite,
  FocusLost,
  Pointer
};

struct InputEventRecord {
  InputEventKind kind = InputEventKind::Key;
  std::uint8_t code = 0;  // the key, button or axis; a pointer's PointerPhase
  bool down = false;      // a key's or a button's; false for the other kinds
  int device = 0;         // the gamepad's id, or the pointer's
  Vec2 value{0.0f};       // an axis's value (x), a control's value, a pointer's position
  std::string_view text;  // a gamepad's name, a control's path; valid during the call only
};

class InputTape {
 public:
  virtual ~InputTape() = default;
  virtual void Consumed(const InputEventRecord& event) = 0;
};

}  // namespace engine
