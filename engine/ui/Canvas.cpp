/*
 * Derives a canvas's scale from the screen size and places a root canvas over the whole screen.
 * RootPlacement divides the pixels by ScaleFactor, which is cached until one of its inputs
 * changes.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

Vec2 Canvas::PixelSize() const {
  // At least one pixel each way, so the logarithms and divisions stay finite.
  const ScreenState& s = GetWorld().screen;
  return {static_cast<float>(s.width > 0 ? s.width : 1), static_cast<float>(s.height > 0 ? s.height : 1)};
}

float Canvas::ScaleFactor() const {
  if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
  const ScaleInputs inputs{PixelSize(), referenceResolution, matchWidthOrHeight};
  // The first call never matches: `scaledFor_` starts with a zero reference, which has already
  // returned above.
  if (inputs == scaledFor_) return scale_;
  const float byWidth = std::log2(inputs.pixels.x / inputs.reference.x);
  const float byHeight = std::log2(inputs.pixels.y / inputs.reference.y);
  // A 2000x500 screen with a 1000x1000 reference gives logs 1 and -1; a match of 0.5 blends them
  // to 0, a scale of 1.
  scale_ = std::exp2(Lerp(byWidth, byHeight, Clamp01(inputs.match)));
  scaledFor_ = inputs;
  return scale_;
}

RectPlacement Canvas::RootPlacement(Vec2 pivot) const {
  // A root canvas covers the screen, whatever its rectangle's own fields say.
  const Vec2 pixels = PixelSize();
  const float scale = ScaleFactor();
  RectPlacement p;
  p.pivot = pivot;
  p.scale = Vec2(scale);
  p.size = pixels / scale;
  p.pivotOnScreen = pixels * pivot;
  return p;
}

bool Canvas::IsRoot() const {
  const Transform* parent = GetTransform().Parent();
  return !parent || !parent->Object().GetComponentInParent<RectTransform>();
}

void Canvas::OnCreate() {
  if (!Object().GetComponent<RectTransform>()) Object().AddComponent<RectTransform>();
  GetWorld().GetSubsystem<UiSystem>().RegisterCanvas(*this);
}

}  // namespace engine
