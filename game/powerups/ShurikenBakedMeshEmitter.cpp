/*
 * Gives a particle trail the current pose of a skinned mesh, baked again at intervals while
 * emission is on. The emission switch of the particle system is the state itself, so Emit and
 * SetEmit keep no flag of their own.
 */
#include "game/powerups/ShurikenBakedMeshEmitter.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace Velloran {

void ShurikenBakedMeshEmitter::OnCreate() {
  particle = Object().GetComponent<engine::ParticleSystem>();
  render = Object().GetComponent<engine::ParticleSystemRenderer>();
  if (!particle || !render) {
    engine::Log::Warning("The trail \"" + Object().name + "\" needs a particle system and its renderer");
  }
}

bool ShurikenBakedMeshEmitter::Emit() const {
  const engine::ParticleSystem* system = particle.Get();
  return system && system->emission.enabled;
}

void ShurikenBakedMeshEmitter::SetEmit(bool on) {
  if (engine::ParticleSystem* system = particle.Get()) system->emission.enabled = on;
}

void ShurikenBakedMeshEmitter::LateUpdate() {
  if (!Emit()) {
    // Refilled while off, so the first bake comes a full coolDown after emission is switched on.
    interval = coolDown;
    return;
  }
  interval -= engine::Time::DeltaTime();
  // With coolDown at 0.1 and frames of 0.04 seconds, interval goes 0.06, 0.02, -0.02 and the third
  // frame bakes.
  if (interval >= 0.0f) return;
  const engine::SkinnedMeshRenderer* pose = skin.Get();
  engine::ParticleSystemRenderer* renderer = render.Get();
  if (pose && renderer) {
    // One mesh is created on first use, and later bakes overwrite it.
    if (!baked) baked = std::make_shared<engine::Mesh>("BakedTrail");
    pose->BakeMesh(*baked);
    renderer->renderMode = engine::ParticleRenderMode::Mesh;
    renderer->mesh = baked;
  }
  interval = coolDown;
}

}  // namespace Velloran
