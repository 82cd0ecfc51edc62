/*
 * Keeps an animator's parameters in a small list searched by name hash, and advances its clock and
 * pose when called by the AnimationSystem, which it joins on activation and leaves on
 * deactivation.
 */
#include "engine/animation/Animator.h"

#include "engine/animation/AnimationSystem.h"
#include "engine/core/World.h"

namespace engine {

int Animator::StringToHash(std::string_view name) {
  std::uint32_t h = 2166136261u;
  for (char c : name) {
    // Through unsigned char, so that a byte above 127 is not sign-extended into the hash's upper
    // bits.
    h ^= static_cast<unsigned char>(c);
    h *= 16777619u;
  }
  return static_cast<int>(h);
}

float Animator::GetFloat(int hash) const {
  for (const Parameter& p : parameters_) {
    if (p.hash == hash) return p.value;
  }
  return 0.0f;
}

void Animator::Set(int hash, float value, bool isBool) {
  for (Parameter& p : parameters_) {
    if (p.hash == hash) {
      p.value = value;
      p.isBool = isBool;
      return;
    }
  }
  parameters_.push_back({hash, value, isBool});
}

void Animator::Advance(float frameTime) {
  const float dt = frameTime * speed;
  playbackTime_ += dt;
  if (pose) pose(*this, dt);
}

void Animator::OnActivate() { GetWorld().GetSubsystem<AnimationSystem>().Add(*this); }
void Animator::OnDeactivate() { GetWorld().GetSubsystem<AnimationSystem>().Remove(*this); }

}  // namespace engine
