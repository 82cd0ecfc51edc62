#pragma once
// Looks only, for the power-ups: stars that rise where a pickup is taken, and
// a streak of light along a teleport's path that outlasts the hop (its pose
// copies go with the hop's end). Both are presentation only: they draw from
// generators of their own and stay out of the game's state.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class ParticleSystem;
class SceneObject;
}  // namespace engine

namespace content {

// Adds the stars to a pickup's explosion being built.
void AddPickupSparkle(engine::SceneObject& explosion);

// On a teleport's trail: lights its character's streak while the trail lives.
// The streak is made on the character's first teleport and kept for the next.
class TeleportStreak final : public engine::Component {
 protected:
  void OnCreate() override;
  void OnDestroy() override;  // the streak stops; what it left lives out its time

 private:
  engine::Ref<engine::ParticleSystem> streak_;
};

// Marks a character's streak, so that the next teleport finds it by type.
class TeleportStreakLight final : public engine::Component {};

}  // namespace content
