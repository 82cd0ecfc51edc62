#pragma once
// The root of a piece of screen-space UI. A canvas covers the whole screen:
// its size in pixels is the screen's. With a reference resolution it scales
// its content so that the UI reads the same on any screen: the scale factor
// blends (in log space) between matching the width and matching the height.
// Its scene object needs a RectTransform (added on creation if missing).
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Canvas final : public Component {
 public:
  int sortingOrder = 0;                  // higher canvases draw on top and get the pointer first
  Vec2 referenceResolution{0.0f, 0.0f};  // zero: one canvas unit per pixel
  float matchWidthOrHeight = 0.5f;       // 0 matches the width, 1 the height

  // The canvas size in screen pixels (the screen's size).
  Vec2 PixelSize() const;
  // Screen pixels per canvas unit.
  float ScaleFactor() const;
  // The canvas size in its own units.
  Vec2 Size() const { return PixelSize() / ScaleFactor(); }
  // A canvas inside another canvas's rectangle is drawn as part of that one.
  bool IsRoot() const;
  // Where a root canvas's rectangle stands, with its pivot at `pivot`: the whole screen.
  RectPlacement RootPlacement(Vec2 pivot) const;

 protected:
  void OnCreate() override;

 private:
  // The scale factor and what it was worked out from: every rectangle
  // resolved asks for it, and it changes only with the screen or the settings.
  struct ScaleInputs {
    Vec2 pixels{0.0f};
    Vec2 reference{0.0f};
    float match = 0.0f;
    bool operator==(const ScaleInputs&) const = default;
  };
  mutable ScaleInputs scaledFor_;
  mutable float scale_ = 1.0f;
};

}  // namespace engine
