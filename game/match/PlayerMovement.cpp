#include "game/match/PlayerMovement.h"

#include <cmath>

#include "game/world/Playfield.h"

namespace Velloran {

using engine::Vec3;

namespace {
constexpr float kHopSweepRadius = 0.4f;

// A vector of length 0.00001 or less normalizes to zero.
Vec3 Normalized(Vec3 v) {
  const float length = glm::length(v);
  return length > 0.00001f ? v / length : Vec3(0.0f);
}
}  // namespace

PlayerMovement::PlayerMovement()
    : jumpHash(engine::Animator::StringToHash("JumpTime")), onGroundHash(engine::Animator::StringToHash("OnGround")) {}

void PlayerMovement::OnCreate() {
  rb = Object().GetComponent<engine::RigidBody>();
  anim = Object().GetComponent<engine::Animator>();
  groundDetector = Object().GetComponent<GroundDetector>();
  if (rb) {
    // Only the move handler turns the character; the simulation never does.
    rb->SetConstraints(rb->Constraints() | engine::Freeze::Rotation);
  } else {
    engine::Log::Warning("PlayerMovement on \"" + Object().name + "\" has no rigid body; it will not move");
  }
  SubscribeToAction();
  if (moveAction) moveAction->Enable();
}

void PlayerMovement::OnDestroy() {
  if (OnDeath.HasListeners()) OnDeath.Raise();
  if (moveAction) moveAction->Disable();
  UnsubscribeToAction();
}

void PlayerMovement::LateUpdate() {
  if (anim && groundDetector) anim->SetBool(onGroundHash, groundDetector->OnGround());
}

void PlayerMovement::SubscribeToAction() {
  if (!moveAction || moveListener != 0) return;  // joined once, so one input never gives two hops
  moveListener = moveAction->performed.Join([this](const engine::InputContext& c) { JumpToDirection(c); });
}

void PlayerMovement::UnsubscribeToAction() {
  if (!moveAction || moveListener == 0) return;
  moveAction->performed.Leave(moveListener);
  moveListener = 0;
}

void PlayerMovement::JumpToDirection(const engine::InputContext& context) {
  // In the air (no ground contact in the last physics step) input is dropped: not even a turn.
  if (!context.Performed() || !groundDetector || groundDetector->groundContactCount < 1 || !rb) return;

  // One of four directions; a tie goes to the forward and backward axis. The raw
  // component is kept, and nothing at all means forward.
  const engine::Vec2 value = context.ReadValue();
  if (value.x * value.x + value.y * value.y > 0.0f) {
    viewDir = std::fabs(value.x) > std::fabs(value.y) ? Vec3(value.x, 0.0f, 0.0f) : Vec3(0.0f, 0.0f, value.y);
  } else {
    viewDir = Vec3(0.0f, 0.0f, 1.0f);
  }

  // Turned before the tests, so a refused hop still faces the way asked.
  rb->SetRotation(engine::LookRotation(viewDir, GetTransform().Up()));

  // One cell along the direction, snapped to the grid: a character carried off
  // its column by a log lands back on one.
  const Vec3 p = rb->Position();
  const Vec3 d = Normalized(viewDir);
  const Vec3 destination(static_cast<float>(engine::RoundToEven(p.x + d.x)), p.y + d.y,
                         static_cast<float>(engine::RoundToEven(p.z + d.z)));

  const Vec3 origin = rb->Position();
  const bool free = CheckCanJump(origin, Normalized(destination - origin), 1.0f);
  const bool inLanes = Playfield::InPlayfield(static_cast<int>(destination.x));
  if (!free || !inLanes) {
    onRefused.Raise();
    return;
  }

  StartRoutine(JumpRoutine(destination, jumpDuration, nullptr));
  // The body moves at the next physics step, so this is the cell the hop starts from.
  if (OnJump.HasListeners()) OnJump.Raise(static_cast<int>(std::trunc(rb->Position().z)));
}

bool PlayerMovement::CheckCanJump(Vec3 origin, Vec3 direction, float distance) const {
  return !engine::Physics::SphereCast(origin, kHopSweepRadius, Normalized(direction), distance, obstacleMask);
}

engine::Routine PlayerMovement::JumpRoutine(Vec3 destination, float duration, engine::Callback<> endAction) {
  jumpSfx.Post(Object());
  float lerp = 0.0f;
  const float destHeight = destination.y;
  const Vec3 startPosition = rb ? rb->Position() : GetTransform().Position();

  while (lerp < duration) {
    // A character in slow motion keeps its pace while the rest of the game crawls.
    lerp += slowMotion ? engine::Time::UnscaledDeltaTime() : engine::Time::DeltaTime();
    const float t = engine::Clamp01(lerp / duration);
    const float h = jumpHeightBehaviour.Evaluate(t);
    if (anim) anim->SetFloat(jumpHash, h);
    // The height is the destination's plus the curve, never a blend of the two ends.
    if (rb) {
      rb->MovePosition(Vec3(startPosition.x + (destination.x - startPosition.x) * t, destHeight + h,
                            startPosition.z + (destination.z - startPosition.z) * t));
    }
    co_await engine::NextFrame();
  }

  if (anim) {
    anim->SetFloat(jumpHash, 0.0f);
    anim->SetBool(onGroundHash, true);
  }
  if (rb) rb->MovePosition(destination);
  endAction();
  stepsSfx.Post(Object());
  onLanded.Raise();
}

}  // namespace Velloran
