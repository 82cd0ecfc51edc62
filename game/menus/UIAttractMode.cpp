/*
 * Counts how long the menu goes without input and switches attract play on and off, telling the
 * outside through onStart and onStop. The watch sits in front of the input system's tape, so every
 * event it is handed reaches Heard during the input step, where play can end at once. Update does
 * the counting and fading, and LateUpdate finishes the hand-back of the pointer.
 */
#include "game/menus/UIAttractMode.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/FocusNavigator.h"
#include "game/menus/UIKeyBindings.h"
#include "game/results/UIGameServicesScreen.h"

using engine::InputEventKind;

void UIAttractMode::Watch::Consumed(const engine::InputEventRecord& event) {
  // Forwarded first, so the earlier tape gets the event whether or not it counts as input here.
  if (next) next->Consumed(event);
  owner_.Heard(event);
}

void UIAttractMode::OnCreate() {
  engine::InputSystem& input = engine::Input::System();
  // The earlier tape has to be read before SetTape replaces it; it is needed for forwarding and
  // for restoring.
  watch_.next = input.Tape();
  input.SetTape(&watch_);
  if (engine::SceneObject* h = hint.Get()) h->SetActive(false);
}

void UIAttractMode::BeforeFirstFrame() {
  std::vector<UIKeyBindings*> found;
  GetWorld().FindObjectsOfType(found);
  for (UIKeyBindings* b : found) bindings_.emplace_back(*b);
}

void UIAttractMode::OnDestroy() {
  // A menu destroyed during attract play still calls onStop, so the start is matched by a stop.
  if (running_) {
    running_ = false;
    onStop();
  }
  engine::InputSystem& input = engine::Input::System();
  if (input.Tape() == &watch_) input.SetTape(watch_.next);
}

void UIAttractMode::Update() {
  const double dt = GetWorld().time.realDeltaTime;
  if (running_) {
    if (engine::CanvasGroup* group = menuGroup.Get()) {
      // With fadeSeconds at 0.5, a frame of 0.1 seconds takes 0.2 off the alpha; zero or less
      // hides the menu in one step.
      const float step = fadeSeconds > 0.0f ? static_cast<float>(dt) / fadeSeconds : 1.0f;
      group->alpha = std::max(0.0f, group->alpha - step);
    }
    return;
  }
  if (MenuWaits()) {
    // The count starts over rather than pausing, so the full idleSeconds must pass after the wait
    // ends.
    idle_ = 0.0;
    return;
  }
  idle_ += dt;
  if (idle_ >= idleSeconds) Begin();
}

// The pointer events of the frame that stopped the attract play were handled
// in its input step, which is over now.
void UIAttractMode::LateUpdate() {
  if (!letPointerIn_) return;
  letPointerIn_ = false;
  if (engine::CanvasGroup* group = menuGroup.Get()) group->blocksRaycasts = true;
}

bool UIAttractMode::IsInput(const engine::InputEventRecord& event) const {
  switch (event.kind) {
    case InputEventKind::Key:
    case InputEventKind::PadAdded:
    case InputEventKind::PadButton:
    case InputEventKind::Pointer:
      return true;
    case InputEventKind::PadAxis:
      // The absolute value lets both directions count, while a stick resting slightly off centre
      // does not keep the menu awake.
      return std::fabs(event.value.x) >= stickDeadZone;
    default:  // the bot's own moves, a lost focus, a pad going away
      return false;
  }
}

void UIAttractMode::Heard(const engine::InputEventRecord& event) {
  if (!IsInput(event)) return;
  idle_ = 0.0;
  if (running_) End();
}

bool UIAttractMode::MenuWaits() const {
  for (const auto& b : bindings_) {
    if (const UIKeyBindings* k = b.Get(); k && k->IsWaiting()) return true;
  }
  const UIGameServicesScreen* services = UIGameServicesScreen::Instance();
  return services && services->IsOpen();
}

void UIAttractMode::Begin() {
  running_ = true;
  engine::Log::Info("Attract play: the menu stood idle; the bot plays until any input");
  if (engine::SceneObject* h = hint.Get()) h->SetActive(true);
  onStart();
}

// At once, in the input step: the keys of this frame navigate nothing and its
// pointer events pass by the menu until the frame's input is over.
void UIAttractMode::End() {
  // Cleared first, so a second event in the same frame finds play already over and onStop is not
  // called again.
  running_ = false;
  idle_ = 0.0;
  engine::Log::Info("Attract play stopped by input");
  if (engine::SceneObject* h = hint.Get()) h->SetActive(false);
  if (engine::CanvasGroup* group = menuGroup.Get()) {
    group->alpha = 1.0f;
    // Keeps the press that ended the play from also hitting a menu button; LateUpdate lifts this
    // in the same frame.
    group->blocksRaycasts = false;
    letPointerIn_ = true;
  }
  engine::FocusNavigator::IgnoreKeysThisFrame();
  onStop();
}
