#pragma once
// A button's click binding, left again by Unbind: the menus join their
// buttons on creation and leave them on destruction, in pairs.
#include <utility>

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"

struct ButtonBinding {
  engine::Ref<engine::Button> button;
  engine::ListenerId id = 0;

  template <class F>
  void Bind(engine::Button* b, F&& f) {
    if (!b) return;
    button = b;
    id = b->onClick.Join(std::forward<F>(f));
  }
  void Unbind() {
    if (engine::Button* b = button.Get()) b->onClick.Leave(id);
    button = nullptr;
  }
};
