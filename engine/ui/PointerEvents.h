#pragma once
// Pointer events: what a press, drag, release and click carry, and the
// interfaces a component implements to receive them. The UI system sends each
// event to the components of one scene object: the nearest object, from the
// top-most pointer target up through its parents, that implements the
// event's interface. Switched-off components receive nothing.
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {

class SceneObject;

enum class PointerPhase { Down, Move, Up };

struct PointerEventData {
  int pointerId = 0;    // a mouse is 0; touches carry their finger's id
  Vec2 position{0.0f};  // screen pixels, origin at the lower left
  Vec2 delta{0.0f};     // since the pointer's previous event
  Vec2 pressPosition{0.0f};
  bool dragging = false;  // moved past the drag threshold while pressed
  bool eligibleForClick = false;
  Ref<SceneObject> pointerPress;           // the object that received the press
  Ref<SceneObject> pointerDrag;            // the object that receives the drag
  Ref<SceneObject> pointerCurrentRaycast;  // the top-most target under the pointer
};

class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

// Sent to the object that received the press, wherever the pointer is released.
class PointerUpHandler {
 public:
  virtual ~PointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

// After the release, when the pointer is released over the object that was pressed.
class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& /*eventData*/) {}
  virtual void OnDrag(PointerEventData& eventData) = 0;
  virtual void OnEndDrag(PointerEventData& /*eventData*/) {}
};

}  // namespace engine
