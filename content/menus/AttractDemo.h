#pragma once
// The bot-played match behind the main menu's attract play: the game's own
// lanes, traffic and lava, one character and its camera. Only the bot moves
// the character: its move action reads a virtual control of its own, which no
// key, pad or touch reaches. Nothing here keeps a score, saves anything or
// talks to the game services, and there are no pickups (their effects would
// change the whole game's time scale under the menu). When the character is
// gone, the view rests on the spot for a moment and a new run begins.
//
// The menu's backdrop stands aside while it plays; stopping (or the scene
// ending) takes every object it made away again and lets the bot go.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class InputAction;
class Transform;
}  // namespace engine

namespace content {

class AttractDemo final : public engine::Component {
 public:
  static constexpr const char* kControlPath = "Attract/Bot";

  engine::Ref<engine::SceneObject> backdrop;
  float restartSeconds = 1.5f;

  void Play();
  void Stop();
  bool Playing() const { return playing_; }
  int Runs() const { return runs_; }                                   // runs begun since the scene started
  engine::SceneObject* Character() const { return character_.Get(); }  // the running one, if any

  // The action the attract character moves by, made on first use; it lasts as long as the input system.
  static engine::InputAction& MoveAction();

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  void BuildRun();
  void TearDownRun();

  std::vector<engine::Ref<engine::SceneObject>> objects_;  // the roots of the run's objects
  std::vector<engine::Transform*> rootsBefore_;
  engine::Ref<engine::SceneObject> character_;
  double goneSince_ = -1.0;
  bool playing_ = false;
  bool buildNextFrame_ = false;
  int runs_ = 0;
};

}  // namespace content
