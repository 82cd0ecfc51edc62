/*
 * Turns anchors, pivot and offsets into a place on the screen. Resolve climbs to the root canvas
 * and works back down, with ResolveUnder placing one rectangle inside its parent's placement at
 * each level. Nothing is cached, so the size, screen and hit-test queries climb the parents again
 * on each call.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

void RectTransform::Stretch() {
  anchorMin = {0.0f, 0.0f};
  anchorMax = {1.0f, 1.0f};
  anchoredPosition = {0.0f, 0.0f};
  sizeDelta = {0.0f, 0.0f};
}

RectTransform* RectTransform::ParentRect() const {
  const Transform* parent = GetTransform().Parent();
  // Searching from the parent object keeps this rectangle from finding itself.
  return parent ? parent->Object().GetComponentInParent<RectTransform>() : nullptr;
}

Canvas* RectTransform::RootCanvas() const {
  Canvas* found = nullptr;
  for (const Transform* t = &GetTransform(); t; t = t->Parent()) {
    // The walk goes on after a match, so the outermost canvas wins over nested ones.
    if (Canvas* c = t->Object().GetComponent<Canvas>()) found = c;
  }
  return found;
}

RectPlacement RectTransform::ResolveUnder(const RectPlacement& parent) const {
  // The anchors' box in the parent's local space (origin at the parent's pivot).
  const Vec2 parentMin = -parent.pivot * parent.size;
  const Vec2 boxMin = parentMin + anchorMin * parent.size;
  const Vec2 boxMax = parentMin + anchorMax * parent.size;
  RectPlacement p;
  p.pivot = pivot;
  p.size = (boxMax - boxMin) + sizeDelta;
  // In a parent 200 wide with pivot 0.5, anchors 0..1 span -100..100; a sizeDelta of -20 gives a
  // width of 180, and a pivot of 0.5 lands at 0, leaving 10 free on both sides.
  const Vec2 pivotInParent = boxMin + (boxMax - boxMin) * pivot + anchoredPosition;
  p.pivotOnScreen = parent.pivotOnScreen + parent.scale * pivotInParent;
  const Vec3 s = GetTransform().LocalScale();
  p.scale = parent.scale * Vec2(s.x, s.y);
  return p;
}

RectPlacement RectTransform::Resolve() const {
  // A root canvas sets its own rectangle's placement; of this rectangle's fields only the pivot
  // counts.
  if (const Canvas* canvas = Object().GetComponent<Canvas>(); canvas && canvas->IsRoot()) {
    return canvas->RootPlacement(pivot);
  }
  if (const RectTransform* parent = ParentRect()) return ResolveUnder(parent->Resolve());
  // Outside any canvas: a rectangle placed directly in screen pixels.
  RectPlacement root;
  // With a zero-sized parent the anchors have no effect: anchoredPosition counts from the screen's
  // lower left and sizeDelta is the whole size.
  root.pivot = {0.0f, 0.0f};
  root.size = {0.0f, 0.0f};
  return ResolveUnder(root);
}

Rect ScreenRectOf(const RectPlacement& p) {
  const Vec2 min = p.pivotOnScreen - p.pivot * p.size * p.scale;
  const Vec2 size = p.size * p.scale;
  // A negative scale mirrors the rectangle; keep its area positive.
  Rect r{min.x, min.y, size.x, size.y};
  if (r.width < 0) {
    // An x of 100 with width -40 becomes x 60 with width 40.
    r.x += r.width;
    r.width = -r.width;
  }
  if (r.height < 0) {
    r.y += r.height;
    r.height = -r.height;
  }
  return r;
}

Rect RectTransform::GetRect() const {
  const RectPlacement p = Resolve();
  return {-p.pivot.x * p.size.x, -p.pivot.y * p.size.y, p.size.x, p.size.y};
}

Rect RectTransform::ScreenRect() const { return ScreenRectOf(Resolve()); }

bool RectTransform::ContainsScreenPoint(Vec2 screenPoint) const { return ScreenRect().Contains(screenPoint); }

bool RectTransform::ScreenPointToLocalPoint(Vec2 screenPoint, Vec2& local) const {
  const RectPlacement p = Resolve();
  if (p.scale.x == 0.0f || p.scale.y == 0.0f) return false;
  local = (screenPoint - p.pivotOnScreen) / p.scale;
  return true;
}

}  // namespace engine
