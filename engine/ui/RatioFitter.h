#pragma once
// Sizes its rectangle to a width-to-height ratio, in the layout pass:
//   WidthControlsHeight  the height follows the width
//   HeightControlsWidth  the width follows the height
//   FitInParent          the largest rectangle of that ratio inside the parent, centred
//   EnvelopeParent       the smallest rectangle of that ratio covering the parent, centred
// A ratio that is not a positive number leaves the rectangle as it is.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class RectTransform;

enum class AspectMode { None, WidthControlsHeight, HeightControlsWidth, FitInParent, EnvelopeParent };

class RatioFitter final : public Component {
 public:
  AspectMode aspectMode = AspectMode::None;
  float aspectRatio = 1.0f;

  // Sets the rectangle's fields for a parent of the given size (local units).
  void Apply(RectTransform& rect, Vec2 parentSize) const;
};

}  // namespace engine
