#pragma once
// A slider: a value in a range, set by pressing and dragging along its own
// rectangle, shown by an optional fill rectangle and handle (their anchors
// follow the value) and an optional label of the value as a share of the
// range ("80%"). Raises onValueChanged when the value changes, except
// through SetValueWithoutNotify.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class RectTransform;
class TextLabel;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Component, public PointerDownHandler, public DragHandler {
 public:
  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  bool interactable = true;
  SliderDirection direction = SliderDirection::LeftToRight;
  Ref<RectTransform> fillRect;    // stretched from the start to the value
  Ref<RectTransform> handleRect;  // placed at the value
  Ref<TextLabel> valueLabel;      // reads the value as a whole percentage of the range
  Event<float> onValueChanged;

  float Value() const { return value_; }
  // Clamped to the range (and rounded with wholeNumbers); notifies if it changed.
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  float NormalizedValue() const;
  void SetNormalizedValue(float normalized);
  bool IsInteractable() const;

  void OnPointerDown(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  void Set(float value, bool notify);
  void UpdateVisuals();
  void SetFromPointer(Vec2 screenPoint);

  float value_ = 0.0f;
};

}  // namespace engine
