#pragma once
// How a character went, shown where it went for the moment before the
// game-over screen comes in: flattened on the road by a vehicle, a splash and
// a sinking in deep water, burnt black in the lava, or a fall out of the
// world, each with its burst of particles, its sound and a short shake of
// the player's view. Everything it shows runs on real time (the game stands
// still once the last character is gone) and is made with the scene: a death
// spawns nothing. Its particles draw from generators of their own, never the
// game's.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace engine {
class ParticleSystem;
class SceneObject;
class World;
}  // namespace engine

namespace content {

class CameraShake;

enum class DeathCause { Vehicle, DeepWater, Lava, Fall };

// Why the character at `position` went: above the height limit only a vehicle
// takes it; below it, behind the lava's front edge (`lavaFrontZ`) the lava,
// over a deep-water cell the water, anywhere else a fall.
DeathCause ClassifyDeath(engine::Vec3 position, float heightLimit, float lavaFrontZ);

class DeathShow final : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> character;  // whose death it shows
  engine::Ref<engine::SceneObject> remains;    // a copy of the look, out of sight until then
  engine::Ref<engine::ParticleSystem> burst;
  engine::Ref<CameraShake> shake;
  engine::Ref<engine::SceneObject> lava;  // its position is the lava's front edge

  // Called as the character is destroyed (its onBeforeDestroy).
  void CharacterGone();
  DeathCause Cause() const { return cause_; }
  bool Played() const { return played_; }

 private:
  engine::Routine Play(DeathCause cause);

  DeathCause cause_ = DeathCause::Fall;
  bool played_ = false;
};

// Adds a death show for each character of a gameplay scene being built.
void AddDeathShows(engine::World& world, const std::vector<engine::SceneObject*>& characters);

}  // namespace content
