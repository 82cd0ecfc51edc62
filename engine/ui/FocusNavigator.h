#pragma once
// Keyboard and gamepad control of the UI, one per scene (on a canvas object):
//
// - the arrows and the d-pad move the focus to the nearest element that way,
//   Tab to the next one (Shift+Tab back), wrapping; on a focused slider left
//   and right move its value by a tenth;
// - Enter, Space or the south button press the focused element: a press goes
//   down with the key and comes up, with a click, when it is let go, so a
//   button clicks and an element that is held (an avatar) is held as long;
// - Escape or the Start button press the top-most element marked `cancel`.
//
// Only elements the pointer could press count: active, interactable, and the
// top-most target at their centre (so a panel that is hidden, or covered by
// another one or by the screen fade, takes no keys). A ring, drawn around the
// focused element, shows the focus once a key has moved it; a pointer press
// hides it again.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

class RectTransform;

class FocusNavigator final : public Component {
 public:
  std::shared_ptr<const Sprite> ringSprite;  // nine-sliced outline; nullptr: a plain frame
  Color ringColor{1.0f, 0.85f, 0.2f, 1.0f};
  float ringPadding = 10.0f;  // canvas units around the element
  float sliderStep = 0.1f;    // of the slider's range

  SceneObject* Focused() const { return focused_.Get(); }
  void SetFocus(SceneObject* target);
  bool RingShown() const;
  // The gamepad whose south button pressed the element held now, -1 for a key.
  int PressingGamepad() const { return held_ ? pressingPad_ : -1; }
  // Keys taken this frame by something else (a rebinding waiting for a key) are not navigation.
  static void IgnoreKeysThisFrame();
  // Buttons, sliders and marked elements list themselves in their world while
  // they exist, so that a key press walks them alone, not every object.
  static void AddTarget(Component& target);
  static void RemoveTarget(Component& target);

 protected:
  void OnCreate() override;
  void Update() override;
  void OnDestroy() override;

 private:
  struct Candidate {
    SceneObject* object;
    Rect rect;
    bool navigable;
    bool cancel;
  };
  void Collect(bool cancelKey);
  bool Reachable(SceneObject& object, Rect& rect) const;
  void Move(Vec2 direction);
  void Step(int by);
  void Cancel();
  void PressFocused(bool down);
  void PlaceRing();
  bool AdjustSlider(float sign);
  int FocusedIndex() const;

  Ref<SceneObject> focused_;
  Ref<SceneObject> held_;  // pressed by a submit key, waiting for its release
  Ref<SceneObject> ring_;
  bool ringVisible_ = false;
  int pressingPad_ = -1;
  std::vector<Candidate> candidates_;
  std::vector<SceneObject*> scratch_;
};

}  // namespace engine
