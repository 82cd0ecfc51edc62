/*
 * Turns pointer presses into a gauge that Update moves every frame, ending in a single selection
 * per reset.
 */
#include "game/menus/UISelectionHold.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

using namespace engine;

void UISelectionHold::Update() {
  Image* picture = avatar.Get();
  Image* gauge = fillImage.Get();
  if (picture) picture->sprite = normalState;
  if (!gauge) return;
  const float step = Time::DeltaTime() * fillSpeed;
  if (!isHold) {
    gauge->SetFillAmount(std::max(0.0f, gauge->FillAmount() - step));
    return;
  }
  // The clamp makes the test below exact: a gauge at 0.98 with a step of 0.05 lands on 1.0, not
  // 1.03.
  gauge->SetFillAmount(std::min(1.0f, gauge->FillAmount() + step));
  if (gauge->FillAmount() < 1.0f) return;
  // Listeners hear of the selection before the flag turns.
  onSelected.Raise();
  isSelected = true;
  if (picture) picture->sprite = selectedState;
  // With Update stopped, the selected sprite stays and onSelected is not raised again on the next
  // frame.
  SetEnabled(false);
}

void UISelectionHold::OnPointerDown(PointerEventData&) {
  holdSfx.Post(Object());
  isHold = true;
}

void UISelectionHold::OnPointerUp(PointerEventData&) {
  releaseSfx.Post(Object());
  isHold = false;
}

void UISelectionHold::ResetAll() {
  if (Image* gauge = fillImage.Get()) gauge->SetFillAmount(0.0f);
  isHold = false;
  isSelected = false;
  SetEnabled(true);
}
