/*
 * Reaches the wanted ratio by rewriting sizeDelta, which is added to the anchors' span; the two
 * fitting modes also reset the anchors and position.
 */
#include "engine/ui/RatioFitter.h"

#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {

void RatioFitter::Apply(RectTransform& rect, Vec2 parentSize) const {
  if (aspectMode == AspectMode::None || !(aspectRatio > 0.0f) || !std::isfinite(aspectRatio)) return;
  const Vec2 span = (rect.anchorMax - rect.anchorMin) * parentSize;
  const Vec2 size = span + rect.sizeDelta;
  switch (aspectMode) {
    case AspectMode::WidthControlsHeight:
      // The span is taken off again: a width of 400 at ratio 2 with a span.y of 50 gives a
      // sizeDelta.y of 150.
      rect.sizeDelta.y = size.x / aspectRatio - span.y;
      break;
    case AspectMode::HeightControlsWidth:
      rect.sizeDelta.x = size.y * aspectRatio - span.x;
      break;
    case AspectMode::FitInParent:
    case AspectMode::EnvelopeParent: {
      if (parentSize.x <= 0.0f || parentSize.y <= 0.0f) return;
      const bool parentWider = parentSize.x / parentSize.y > aspectRatio;
      // For a 400x200 parent and ratio 1, fitting gives 200x200 and enveloping 400x400.
      const bool matchHeight = (aspectMode == AspectMode::FitInParent) == parentWider;
      const Vec2 target =
          matchHeight ? Vec2(parentSize.y * aspectRatio, parentSize.y) : Vec2(parentSize.x, parentSize.x / aspectRatio);
      rect.anchorMin = {0.0f, 0.0f};
      rect.anchorMax = {1.0f, 1.0f};
      rect.anchoredPosition = {0.0f, 0.0f};
      rect.sizeDelta = target - parentSize;
      break;
    }
    case AspectMode::None:
      break;
  }
}

}  // namespace engine
