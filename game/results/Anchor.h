#pragma once
// The two anchor corners of a UI rectangle, in fractions of its parent's size.
#include "engine/core/Math.h"

struct Anchor {
  engine::Vec2 minAnchor{0.0f, 0.0f};  // lower left
  engine::Vec2 maxAnchor{1.0f, 1.0f};  // upper right
};
