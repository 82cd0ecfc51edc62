#pragma once
// Shows the move actions' current bindings, as the input system holds them,
// and lets a player rebind each key of a keyboard layout: pressing a key's
// button waits for the next key, which takes that place (Escape cancels); a
// key already used by another shown place moves to the old key's place, so
// no key ever moves two things. Rebound keys are kept in the preferences and
// loaded again when the panel is made.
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
  // One key of a keyboard layout: `direction` 0..3 is up, down, left, right.
  struct Slot {
    std::string action;
    std::size_t binding = 0;
    int direction = 0;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::TextLabel> label;
  };
  // The gamepad bindings of an action, in words.
  struct PadLine {
    std::string action;
    engine::Ref<engine::TextLabel> label;
  };

  std::vector<Slot> slots;
  std::vector<PadLine> padLines;
  std::string waitingText = "...";
  engine::Callback<> onRebound;  // after a key has been rebound and kept

  // The key a slot shows now; Key::Unknown when its action or binding is missing.
  engine::Key KeyOf(const Slot& slot) const;
  bool IsWaiting() const { return waiting >= 0; }
  void Refresh();

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  void StartRebind(int slot);
  void TakeKey(engine::Key key);
  void SetKey(const Slot& slot, engine::Key key);

  std::vector<ButtonBinding> clicks;
  int waiting = -1;
};
