/*
 * Keeps a slider together with its listener id, so Unbind removes just the listener that Bind
 * joined.
 */
#pragma once
// A slider's value-change binding, left again by Unbind.
#include <utility>

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/ui/Slider.h"

struct SliderBinding {
  engine::Ref<engine::Slider> slider;
  engine::ListenerId id = 0;

  template <class F>
  void Bind(engine::Slider* s, F&& f) {
    // A null slider leaves the binding as it was.
    if (!s) return;
    slider = s;
    id = s->onValueChanged.Join(std::forward<F>(f));
  }
  void Unbind() {
    if (engine::Slider* s = slider.Get()) s->onValueChanged.Leave(id);
  }
};
