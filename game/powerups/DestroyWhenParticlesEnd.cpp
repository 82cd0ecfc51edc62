/*
 * Polls the object's particle system on every late update; an object without one is destroyed at
 * the first check.
 */
#include "game/powerups/DestroyWhenParticlesEnd.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"

void DestroyWhenParticlesEnd::LateUpdate() {
  const auto* system = Object().GetComponent<engine::ParticleSystem>();
  if (!system || !(system->IsPlaying() || system->IsAlive())) GetWorld().Destroy(Object());
}
