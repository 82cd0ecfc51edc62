#pragma once
// Stacks the active children of its rectangle from the top down, each across
// the full width at the height of its own sizeDelta.y, `spacing` apart; run
// late in every frame, before the UI's layout pass, so children added during
// the frame (a list built from data) are placed before they are drawn.
#include "engine/core/Component.h"

namespace engine {

class VerticalLayout final : public Component {
 public:
  float spacing = 0.0f;
  float padding = 0.0f;  // above the first child

  // Places the children now.
  void Arrange();

 protected:
  void LateUpdate() override { Arrange(); }
};

}  // namespace engine
