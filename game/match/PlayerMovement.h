#pragma once
// The hopping character. Every performed move notification that comes while
// the character stands on ground turns it towards one of four directions and,
// if the cell one step that way is free and inside the playfield (columns -9
// to 10), starts a hop of one cell along the height curve. A refused hop still
// turns the character. A started hop raises OnJump with the forward cell; the
// character's destruction, for whatever reason, raises OnDeath. For the looks
// and sounds, each character also tells of its own refused hops and landings.
#include "engine/animation/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "game/match/GroundDetector.h"
#include "game/world/HopEvents.h"

namespace Velloran {

class PlayerMovement : public engine::Component {
 public:
  // The forward cell (truncated toward zero) of a character whose hop starts.
  inline static engine::Event<int>& OnJump = HopEvents::OnJump;
  // Raised each time a character's movement is destroyed.
  inline static engine::Event<> OnDeath;

  PlayerMovement();

  engine::InputAction* MoveAction() const { return moveAction; }
  bool SlowMotion() const { return slowMotion; }
  void SetSlowMotion(bool value) { slowMotion = value; }  // hops advance on real time while set

  // Joins or leaves JumpToDirection on the move action's performed notifications;
  // neither enables nor disables the action.
  void SubscribeToAction();
  void UnsubscribeToAction();
  void JumpToDirection(const engine::InputContext& context);
  // One hop to `destination` over `duration` seconds; start it as a routine of
  // this component. Stopping this component's routines stops it mid-flight,
  // without its landing steps.
  engine::Routine JumpRoutine(engine::Vec3 destination, float duration, engine::Callback<> endAction);

  int jumpHash;
  int onGroundHash;
  engine::InputAction* moveAction = nullptr;  // owned by the world's input system
  float jumpDuration = 1.0f;
  engine::Curve jumpHeightBehaviour;  // height above the destination over the hop's normalized time
  engine::LayerMask obstacleMask = 0;
  engine::AudioEvent jumpSfx;
  engine::AudioEvent stepsSfx;
  engine::Vec3 viewDir{0.0f, 0.0f, 1.0f};
  engine::EventList onRefused;  // a hop asked for on the ground and refused: an obstacle or the playfield's edge
  engine::EventList onLanded;   // a hop (the teleport's too) has set the character on its destination

 protected:
  void OnCreate() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  bool CheckCanJump(engine::Vec3 origin, engine::Vec3 direction, float distance) const;

  engine::Ref<engine::RigidBody> rb;
  engine::Ref<engine::Animator> anim;
  engine::Ref<GroundDetector> groundDetector;
  bool slowMotion = false;
  engine::ListenerId moveListener = 0;
};

}  // namespace Velloran
