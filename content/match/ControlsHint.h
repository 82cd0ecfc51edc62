#pragma once
// At the start of a match, each player's way to move, in their own bindings,
// low in their own view: it fades once they have made their first hops, or
// after a while, and then is gone for the rest of the match.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"

namespace engine {
class CanvasGroup;
class InputAction;
class SceneObject;
class TextLabel;
class World;
struct Rect;
}  // namespace engine

namespace content::match {

class ControlsHint final : public engine::Component {
 public:
  engine::Ref<engine::CanvasGroup> group;  // the hint and its backing
  engine::Ref<engine::TextLabel> label;
  engine::Ref<engine::SceneObject> character;  // out of the match: the hint goes too
  int player = 0, players = 1;
  engine::InputAction* action = nullptr;  // its hops count; lives as long as the input system
  int hopsBeforeFade = 3;
  float showSeconds = 10.0f;  // game time it stays at most, hops or not
  float fadeSeconds = 0.6f;   // real time

  int Hops() const { return hops_; }
  bool IsFading() const { return fading_; }

 protected:
  void OnCreate() override;
  void OnDestroy() override;
  // The text waits for the first frame: the saved bindings are loaded by then.
  void BeforeFirstFrame() override;
  void Update() override;

 private:
  bool HoldsPad() const;
  void ShowText(bool pad);

  engine::ListenerId listener_ = 0;
  bool showsPad_ = false;
  int hops_ = 0;
  float shown_ = 0.0f;
  bool fading_ = false;
};

// Adds player `player`'s hint (of a match of `players`) to `canvas`, at the
// bottom of `view` (normalized) inside the safe area.
ControlsHint& BuildControlsHint(engine::SceneObject& canvas, engine::SceneObject* character, int player, int players,
                                engine::Rect view);

}  // namespace content::match
