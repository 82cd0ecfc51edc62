/*
 * Keeps a value in a range and shows it through anchors and a label. A pointer press or drag is
 * turned into a share of the range by SetFromPointer, then into a value, and like every other
 * change ends in Set, which stores it, refreshes the visuals and notifies. Only the pointer path
 * checks IsInteractable; setting the value from code works on a disabled slider too.
 */
#include "engine/ui/Slider.h"

#include <cmath>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

namespace engine {

bool Slider::IsInteractable() const { return interactable && GroupsAllowInteraction(Object()); }

void Slider::SetValue(float value) { Set(value, true); }
void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

// An empty range reads as 0, which avoids dividing by its zero length.
float Slider::NormalizedValue() const { return maxValue == minValue ? 0.0f : InverseLerp(minValue, maxValue, value_); }

void Slider::SetNormalizedValue(float normalized) { SetValue(Lerp(minValue, maxValue, Clamp01(normalized))); }

void Slider::Set(float value, bool notify) {
  // Ordering the ends lets minValue be the larger one; a value that is not finite falls back to
  // the lower end.
  const float lo = std::fmin(minValue, maxValue);
  const float hi = std::fmax(minValue, maxValue);
  float v = std::isfinite(value) ? std::fmin(std::fmax(value, lo), hi) : lo;
  if (wholeNumbers) v = std::round(v);
  const bool changed = v != value_;
  value_ = v;
  // Refreshed even when the value stands, as the range or the linked rectangles may have changed
  // since.
  UpdateVisuals();
  // Raised last, so listeners find the new value and visuals in place.
  if (changed && notify) onValueChanged.Raise(value_);
}

void Slider::OnCreate() {
  // Brings the initial value into the range and draws it without notifying.
  Set(value_, false);
  FocusNavigator::AddTarget(*this);
}

void Slider::OnDestroy() { FocusNavigator::RemoveTarget(*this); }

void Slider::UpdateVisuals() {
  const float n = NormalizedValue();
  const bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
  const int axis = (direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft) ? 0 : 1;
  if (RectTransform* fill = fillRect.Get()) {
    Vec2 min = fill->anchorMin, max = fill->anchorMax;
    // At n = 0.3 a reversed slider fills 0.7..1 and puts its handle at 0.7; the anchors on the
    // other axis are kept.
    min[axis] = reversed ? 1.0f - n : 0.0f;
    max[axis] = reversed ? 1.0f : n;
    fill->SetAnchors(min, max);
  }
  if (RectTransform* handle = handleRect.Get()) {
    Vec2 min = handle->anchorMin, max = handle->anchorMax;
    min[axis] = max[axis] = reversed ? 1.0f - n : n;
    handle->SetAnchors(min, max);
  }
  if (TextLabel* label = valueLabel.Get()) {
    // Rewritten only when the number shown changes: a drag sets the value every frame.
    std::string text = std::to_string(static_cast<int>(std::lround(n * 100.0f))) + "%";
    if (label->Text() != text) label->SetText(text);
  }
}

void Slider::SetFromPointer(Vec2 screenPoint) {
  const RectTransform* rect = Object().GetComponent<RectTransform>();
  Vec2 local;
  if (!rect || !IsInteractable() || !rect->ScreenPointToLocalPoint(screenPoint, local)) return;
  const Rect r = rect->GetRect();
  const bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
  float n = horizontal ? InverseLerp(r.x, r.XMax(), local.x) : InverseLerp(r.y, r.YMax(), local.y);
  // On a rectangle 200 wide with pivot 0.5, a press at local x 50 gives 0.75, or 0.25 from right
  // to left. A drag past the edge is clamped in SetNormalizedValue.
  if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) n = 1.0f - n;
  SetNormalizedValue(n);
}

void Slider::OnPointerDown(PointerEventData& eventData) { SetFromPointer(eventData.position); }
void Slider::OnDrag(PointerEventData& eventData) { SetFromPointer(eventData.position); }

}  // namespace engine
