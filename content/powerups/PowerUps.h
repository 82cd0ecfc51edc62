#pragma once
// The power-ups as authored: the pickup template that the pickup spawner
// copies, the two effect catalogues (one player: freezing, slow motion and
// teleport; two players: all five), the five effects with their tuning, icons
// and sounds, and the objects they leave (frost, the swap's puff, the
// teleport's trail, the pickup's explosion). Made once per run and shared.
#include <memory>

#include "engine/core/Math.h"
#include "engine/core/Template.h"
#include "engine/render/Material.h"
#include "game/powerups/EffectBehaviorList.h"

namespace content {

// Every tuning value of the power-ups, in one place.
struct PowerUpTuning {
  // The pickup stands at (cell x, 1, lane z): level with a resting character's middle.
  float pickupRadius = 0.4f;
  float iconHeight = 0.25f;                // the icon floats this far above the pickup's origin
  float iconScale = 1.3f;                  // 0.83 units across: read at a glance on a phone
  float iconSpinDegreesPerSecond = 90.0f;  // looks only: drawn turning and bobbing, the transform stays
  float iconBobHeight = 0.12f;
  float iconBobSeconds = 1.4f;
  // Freezing.
  int freezeInputs = 5;
  engine::Vec3 frostSize{0.9f, 1.0f, 0.9f};
  engine::Vec3 frostOffset{0.0f, 0.1f, 0.0f};
  // Ink and slow motion, in real seconds.
  float inkSeconds = 5.0f;
  float slowMotionSeconds = 5.0f;
  // Swap.
  const char* swapTag = "Player";
  // Teleport and its trail.
  float teleportMinDistance = 4.0f;
  float teleportMaxDistance = 10.0f;
  engine::Vec3 teleportDirection{0.0f, 0.0f, 1.0f};
  float trailCoolDown = 0.5f;   // game seconds between pose snapshots
  float trailPerUnit = 2.5f;    // copies left per unit travelled
  float trailLifetime = 0.45f;  // seconds a copy stays
  int trailMaxCopies = 32;
  // One-shot bursts: the explosion at a taken pickup, the puff at a swap.
  int explosionParticles = 18;
  float explosionLifetime = 0.55f;
  float explosionSpeed = 2.6f;
  int swapParticles = 24;
  float swapLifetime = 0.7f;
  float swapSpeed = 1.8f;
  // Looks only: stars rising where a pickup is taken (within the explosion's lifetime, which takes them
  // along), and a streak of light along a teleport's path that outlasts the hop.
  int sparkleParticles = 12;
  float sparkleLifetime = 0.5f;
  float sparkleSpeed = 1.7f;
  float sparkleSize = 0.42f;
  float streakPerUnit = 5.0f;
  float streakLifetime = 0.9f;
  float streakSize = 0.42f;
  int streakMaxParticles = 64;
};

const PowerUpTuning& PowerUpSettings();

// The pickup, with both catalogues set; the pickup spawner copies it.
const engine::Template& PickupTemplate();

const Velloran::EffectBehaviorList& SinglePlayerEffects();
const Velloran::EffectBehaviorList& MultiPlayerEffects();

// What the effects leave.
const engine::Template& ExplosionTemplate();
const engine::Template& FrostTemplate();
const engine::Template& SwapPuffTemplate();
const engine::Template& TrailTemplate();
std::shared_ptr<engine::Material> TrailMaterial();

}  // namespace content
