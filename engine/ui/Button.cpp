/*
 * Registers the button as a focus target from creation to destruction, so that keys can press it
 * too, and turns clicks into onClick.
 */
#include "engine/ui/Button.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FocusNavigator.h"

namespace engine {

void Button::OnCreate() { FocusNavigator::AddTarget(*this); }
void Button::OnDestroy() { FocusNavigator::RemoveTarget(*this); }

bool Button::IsInteractable() const { return interactable && GroupsAllowInteraction(Object()); }

void Button::OnPointerDown(PointerEventData&) { pressed_ = IsInteractable(); }
void Button::OnPointerUp(PointerEventData&) { pressed_ = false; }

void Button::OnPointerClick(PointerEventData&) {
  // Tested again: the button may have been disabled since the press.
  if (IsInteractable()) onClick.Raise();
}

}  // namespace engine
