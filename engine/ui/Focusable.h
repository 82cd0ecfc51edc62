#pragma once
// Tells the focus navigator how to treat a UI element. Buttons and sliders
// take the focus without one; anything else that handles presses (an avatar
// held to join) takes it with one. `navigable` false keeps an element out of
// the arrow and Tab walk; `cancel` makes Escape (or a gamepad's Start) press
// it: a panel's back button, the pause button.
#include "engine/core/Component.h"

namespace engine {

class Focusable final : public Component {
 public:
  bool navigable = true;
  bool cancel = false;

 protected:
  void OnCreate() override;
  void OnDestroy() override;
};

}  // namespace engine
