#pragma once
// A UI rectangle: anchors, pivot, anchored position and size delta relative to
// the parent rectangle, as UI authoring tools know them.
//
// The anchors are fractions of the parent's size (0..1 spans it). The pivot is
// the point of the rectangle, in fractions of its own size, that sits at the
// anchored position, measured from the anchors' reference point. The size is
// the anchors' span plus sizeDelta. Scale comes from the object's transform
// (local scale x and y) and applies around the pivot, to children too.
//
// Screen coordinates are pixels with the origin at the lower left (as the
// safe area), x to the right and y up. Rectangles are resolved on demand, so
// a value read between two layout passes is already current; the UI system's
// layout pass resolves every element once a frame for drawing.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Canvas;

// Where a resolved rectangle stands on the screen.
struct RectPlacement {
  Vec2 pivotOnScreen{0.0f};  // the pivot, in screen pixels
  Vec2 scale{1.0f};          // screen pixels per local unit
  Vec2 size{0.0f};           // local units
  Vec2 pivot{0.5f};
};

class RectTransform final : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0.0f, 0.0f};
  Vec2 sizeDelta{100.0f, 100.0f};

  void SetAnchors(Vec2 min, Vec2 max) {
    anchorMin = min;
    anchorMax = max;
  }
  // Anchors spanning the whole parent, with no offsets.
  void Stretch();

  // The rectangle in its own local space: x, y relative to the pivot.
  Rect GetRect() const;
  Vec2 Size() const { return Resolve().size; }
  // The rectangle on the screen, in pixels, scale included.
  Rect ScreenRect() const;
  bool ContainsScreenPoint(Vec2 screenPoint) const;
  // A screen point in this rectangle's local space (relative to the pivot).
  // False if the rectangle has a zero scale, in which case `local` is untouched.
  bool ScreenPointToLocalPoint(Vec2 screenPoint, Vec2& local) const;

  // The nearest rectangle above this one, or nullptr.
  RectTransform* ParentRect() const;
  // The root canvas this rectangle is drawn in, or nullptr.
  Canvas* RootCanvas() const;

  RectPlacement Resolve() const;
  // This rectangle's placement inside a parent whose placement is known.
  RectPlacement ResolveUnder(const RectPlacement& parent) const;
};

// The screen rectangle of a placement.
Rect ScreenRectOf(const RectPlacement& p);

}  // namespace engine
