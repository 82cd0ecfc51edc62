#pragma once
// The main menu's attract play. After `idleSeconds` of real time without any
// input (a key, a pointer or a touch, a gamepad's button or stick, a gamepad
// plugged in), the menu fades out of the way, a hint shows, and `onStart`
// sets a bot-played match going behind it. Any input then stops it at once:
// `onStop` takes the match away and the menu is back as it was, with the same
// panel, values and focus. The input that stops the attract play is its own:
// it presses, moves and navigates nothing in the menu.
//
// The idle clock stands still while the menu waits for something other than
// a press: a key or button to rebind, an open game services screen.
//
// Every input is heard as the frame's input step carries it out, through the
// input system's tape; a tape set before (a recording) hears it all as well.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/input/InputTape.h"
#include "engine/ui/CanvasGroup.h"

class UIKeyBindings;

class UIAttractMode : public engine::Component {
 public:
  float idleSeconds = 30.0f;                   // real seconds without input before the attract play
  float fadeSeconds = 0.5f;                    // real seconds the menu takes to fade out of the way
  float stickDeadZone = 0.5f;                  // a stick or trigger moved less far than this is not input
  engine::Ref<engine::CanvasGroup> menuGroup;  // the whole menu screen
  engine::Ref<engine::SceneObject> hint;       // shown over the attract play
  engine::Callback<> onStart;
  engine::Callback<> onStop;

  bool Running() const { return running_; }
  double IdleSeconds() const { return idle_; }

 protected:
  void OnCreate() override;
  void BeforeFirstFrame() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  class Watch final : public engine::InputTape {
   public:
    explicit Watch(UIAttractMode& owner) : owner_(owner) {}
    void Consumed(const engine::InputEventRecord& event) override;
    engine::InputTape* next = nullptr;

   private:
    UIAttractMode& owner_;
  };

  bool IsInput(const engine::InputEventRecord& event) const;
  void Heard(const engine::InputEventRecord& event);
  bool MenuWaits() const;
  void Begin();
  void End();

  Watch watch_{*this};
  std::vector<engine::Ref<UIKeyBindings>> bindings_;
  double idle_ = 0.0;
  bool running_ = false;
  bool letPointerIn_ = false;  // the menu takes the pointer again once this frame's input is over
};
