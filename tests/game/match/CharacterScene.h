#pragma once
// A small physical scene for the character's tests: a floor of unit-cube cells
// (tops at y = 0.5), a character made as the game makes it (an interpolated
// rigid body with a 0.6 box collider) resting on it, and its move action bound
// to a virtual control that the tests write to, as the swipe control does.
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "game/match/GroundDetector.h"
#include "game/match/HeighChecker.h"
#include "game/match/PlayerMovement.h"
#include "game/world/Playfield.h"
#include "tests/support/TestWorld.h"

namespace testing_support {

inline constexpr int kGroundLayer = Playfield::Layer::Cells;
inline constexpr int kObstacleLayer = Playfield::Layer::Obstacles;
inline constexpr int kPlayerLayer = Playfield::Layer::Characters;
inline constexpr float kRestHeight = 0.8f;  // a 0.6 box on cells whose tops are at 0.5
inline constexpr const char* kMovePath = "Test/Move";

// A listener joined to a process-wide event for the life of a scope: it leaves
// even when an assertion ends the test early, so it never outlives the locals
// it captures.
template <class... Args>
class ScopedJoin {
 public:
  ScopedJoin(engine::Event<Args...>& event, typename engine::Event<Args...>::Listener listener)
      : event_(event), id_(event.Join(std::move(listener))) {}
  ~ScopedJoin() { event_.Leave(id_); }
  ScopedJoin(const ScopedJoin&) = delete;
  ScopedJoin& operator=(const ScopedJoin&) = delete;

 private:
  engine::Event<Args...>& event_;
  engine::ListenerId id_;
};

class CharacterTest : public WorldTest {
 protected:
  engine::InputSystem& In() { return World().GetSubsystem<engine::InputSystem>(); }
  engine::AudioRecorder& Sounds() { return World().GetSubsystem<engine::AudioEngine>().recorder; }

  // Cells at x = xMin..xMax, z = zMin..zMax: by default the playfield and a
  // column beyond either edge, so that a refused hop is refused by the rule.
  void BuildFloor(int xMin = Playfield::kLeftBorderColumn - 1, int xMax = Playfield::kRightBorderColumn, int zMin = -3,
                  int zMax = 3) {
    for (int z = zMin; z <= zMax; ++z) {
      for (int x = xMin; x <= xMax; ++x) AddCell(engine::Vec3(static_cast<float>(x), 0.0f, static_cast<float>(z)));
    }
  }
  engine::BoxCollider& AddCell(engine::Vec3 at, int layer = kGroundLayer) {
    engine::SceneObject& cell = World().CreateObject("cell");
    cell.layer = layer;
    cell.transform.SetPosition(at);
    return cell.AddComponent<engine::BoxCollider>();
  }

  Velloran::PlayerMovement& MakeCharacter(engine::Vec3 at, float jumpDuration = 0.1f) {
    engine::InputAction& move = In().AddAction("Move", 0);
    move.AddBinding(engine::InputBinding::Control(kMovePath));
    engine::SceneObject* made = nullptr;
    World().Build([&] {
      engine::SceneObject& o = World().CreateObject("Character");
      o.tag = "Player";
      o.layer = kPlayerLayer;
      o.transform.SetPosition(at);
      o.AddComponent<engine::RigidBody>(
          engine::RigidBodyDef{.interpolation = engine::RigidBodyInterpolation::Interpolate});
      o.AddComponent<engine::BoxCollider>(engine::BoxColliderDef{.size = engine::Vec3(0.6f)});
      o.AddComponent<engine::Animator>();
      o.AddComponent<Velloran::GroundDetector>();
      o.AddComponent<Velloran::HeighChecker>();
      auto& pm = o.AddComponent<Velloran::PlayerMovement>();
      pm.moveAction = &move;
      pm.jumpDuration = jumpDuration;
      pm.jumpHeightBehaviour = engine::Curve::Polyline({{0.0f, 0.0f}, {0.5f, 0.5f}, {1.0f, 0.0f}});
      pm.obstacleMask = engine::LayerBit(kObstacleLayer);
      pm.jumpSfx = engine::AudioEvent("Play_Jump");
      pm.stepsSfx = engine::AudioEvent("Play_Steps");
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
  int Posts(const char* event) { return Sounds().Count(engine::AudioCall::Post, event); }

  engine::Ref<engine::SceneObject> character;
};

}  // namespace testing_support
