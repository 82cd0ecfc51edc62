#pragma once
// Turns touches into move input, as an on-screen control writing into the
// virtual control at its path. While the finger drags, the knob (this
// object's rectangle) follows it within movementRange of its rest place; on
// release the offset, divided by the range, is sent (a swipe), and a press
// released without a drag also sends straight ahead (0, 1) on its click (a tap).
// Positions are in the local space of the knob's parent rectangle.
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/input/OnScreenControl.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

class OnScreenSwipe : public engine::OnScreenControl,
                      public engine::PointerDownHandler,
                      public engine::PointerUpHandler,
                      public engine::PointerClickHandler,
                      public engine::DragHandler {
 public:
  float movementRange() const { return m_MovementRange; }
  void movementRange(float value) { m_MovementRange = value; }
  const std::string& ControlPath() const override { return m_ControlPath; }
  void SetControlPath(std::string path) override { m_ControlPath = std::move(path); }
  engine::Vec2 NewPos() const { return newPos; }

  float m_MovementRange = 50.0f;
  std::string m_ControlPath;

  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
  void OnPointerClick(engine::PointerEventData& eventData) override;

 protected:
  void BeforeFirstFrame() override;

 private:
  engine::RectTransform* Knob() const;
  // The pointer in the parent rectangle's space; false when it cannot be converted.
  bool ToParentLocal(engine::Vec2 screenPoint, engine::Vec2& local) const;

  engine::Vec2 newPos{0.0f};
  engine::Vec3 m_StartPos{0.0f};
  engine::Vec2 m_PointerDownPos{0.0f};
};
