#pragma once
// Shows the move actions' current bindings, as the input system holds them,
// and lets a player rebind each direction of a keyboard layout or of a
// gamepad's four direction buttons: pressing a place's button waits for the
// next key (or gamepad button), which takes that place. Escape, or the pad's
// East (B) or Start button, cancels; so does a press on the other kind of
// device. A key already used by another shown place, or a button already used
// by another direction of the same action, moves to the old one's place, so
// nothing ever moves two ways. While it waits, the prompt says what to press.
// The reset button puts back the game's own keys and buttons. Rebound keys
// and buttons are kept in the preferences and loaded again when the panel is
// made.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/input/InputDevices.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "game/menus/ButtonBinding.h"

class UIKeyBindings : public engine::Component {
 public:
  // One direction of a layout: `direction` 0..3 is up, down, left, right. A
  // gamepad place reads a four-button binding (the d-pad's kind), a keyboard
  // one a four-key composite.
  struct Slot {
    std::string action;
    std::size_t binding = 0;
    int direction = 0;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::TextLabel> label;
    bool gamepad = false;
  };
  // The action's other gamepad bindings (the stick), in words.
  struct PadLine {
    std::string action;
    engine::Ref<engine::TextLabel> label;
  };

  std::vector<Slot> slots;
  std::vector<PadLine> padLines;
  std::string waitingText = "?";  // in the place waiting for its key
  engine::Ref<engine::TextLabel> prompt;
  std::string keyPrompt = "Press a key \u2014 Esc to cancel";
  std::string buttonPrompt = "Press a button \u2014 B to cancel";
  engine::Ref<engine::Button> resetButton;
  engine::Callback<> restoreDefaults;  // puts the game's own bindings back on the actions
  engine::Callback<> onRebound;        // after a key or button has been rebound (or reset) and kept

  // The key a keyboard slot shows now; Key::Unknown when its action or binding is missing.
  engine::Key KeyOf(const Slot& slot) const;
  // The button a gamepad slot shows now; GamepadButton::Count when missing.
  engine::GamepadButton ButtonOf(const Slot& slot) const;
  bool IsWaiting() const { return waiting >= 0; }
  void Refresh();

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  void StartRebind(int slot);
  void ResetControls();
  void StopListening();
  void TakeKey(engine::Key key);
  void TakeButton(engine::GamepadButton button);
  void Rebound(const Slot& target, std::string_view name);
  void SetKey(const Slot& slot, engine::Key key);
  void SetButton(const Slot& slot, engine::GamepadButton button);

  std::vector<ButtonBinding> clicks;
  ButtonBinding resetClick;
  int waiting = -1;
};
