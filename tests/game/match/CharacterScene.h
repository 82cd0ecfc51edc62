#pragma once
// A small physical scene for the character's tests: a floor of unit-cube cells
// (tops at y = 0.5), a character made of the game's own parts resting on it,
// and its move action bound to a virtual control that the tests write to, as
// the swipe control does.
#include "engine/animation/Animation.h"
#include "game/match/CharacterParts.h"
#include "game/match/GroundDetector.h"
#include "game/match/HeighChecker.h"
#include "game/match/PlayerMovement.h"
#include "tests/game/world/FloorScene.h"

namespace testing_support {

inline constexpr const char* kMovePath = "Test/Move";

// The parts of a test character: a hop of `jumpDuration` seconds along a tent-shaped curve half a cell high.
inline Velloran::CharacterParts TestCharacterParts(engine::InputAction& move, float jumpDuration) {
  return {.moveAction = &move,
          .jumpDuration = jumpDuration,
          .jumpHeight = engine::Curve::Polyline({{0.0f, 0.0f}, {0.5f, 0.5f}, {1.0f, 0.0f}})};
}

class CharacterTest : public FloorTest {
 protected:
  Velloran::PlayerMovement& MakeCharacter(engine::Vec3 at, float jumpDuration = 0.1f) {
    engine::InputAction& move = In().AddAction("Move", 0);
    move.AddBinding(engine::InputBinding::Control(kMovePath));
    engine::SceneObject* made = nullptr;
    World().Build([&] {
      engine::SceneObject& o = World().CreateObject("Character");
      o.transform.SetPosition(at);
      o.AddComponent<engine::Animator>();
      Velloran::CharacterParts parts = TestCharacterParts(move, jumpDuration);
      parts.jumpSfx = engine::AudioEvent("Play_Jump");
      parts.stepsSfx = engine::AudioEvent("Play_Steps");
      Velloran::AddCharacterParts(o, parts);
      made = &o;
    });
    character = made;
    return *made->GetComponent<Velloran::PlayerMovement>();
  }

  Velloran::PlayerMovement& Movement() { return *character->GetComponent<Velloran::PlayerMovement>(); }
  engine::RigidBody& Body() { return *character->GetComponent<engine::RigidBody>(); }
  engine::Animator& Anim() { return *character->GetComponent<engine::Animator>(); }
  bool OnGround() { return character->GetComponent<Velloran::GroundDetector>()->OnGround(); }

  // Lets the character settle on the floor (a few physics steps).
  void Settle() { World().RunFrames(6); }
  // A swipe: the value reaches the move action at the next frame's input step.
  void Swipe(engine::Vec2 value) {
    In().QueueControlWrite(kMovePath, value);
    World().RunFrames(1);
  }

  engine::Ref<engine::SceneObject> character;
};

}  // namespace testing_support
