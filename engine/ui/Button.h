#pragma once
// A button: raises onClick when clicked while it and its canvas groups are
// interactable. Its scene object needs a graphic that is a pointer target.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Button : public Component, public PointerDownHandler, public PointerUpHandler, public PointerClickHandler {
 public:
  bool interactable = true;
  EventList onClick;

  bool IsInteractable() const;
  bool IsPressed() const { return pressed_; }  // held down, for the renderer's pressed look

  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnPointerClick(PointerEventData& eventData) override;

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  bool pressed_ = false;
};

}  // namespace engine
