#include "game/powerups/TeleportBehavior.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"
#include "game/match/PlayerMovement.h"

namespace Velloran {

namespace {
// The hop's end: the trail and then the holder go. Holds handles only, since
// the effect copy goes with its holder.
void StopEffect(const engine::Ref<ShurikenBakedMeshEmitter>& emitter, const engine::Ref<engine::SceneObject>& trail,
                const engine::Ref<EffectBehaviorComponent>& holder) {
  if (ShurikenBakedMeshEmitter* e = emitter.Get()) e->SetEmit(false);
  if (engine::SceneObject* t = trail.Get()) t->GetWorld().Destroy(*t);
  if (EffectBehaviorComponent* h = holder.Get()) h->GetWorld().Destroy(*h);
}
}  // namespace

void TeleportBehavior::OnInit(EffectBehaviorComponent& holder) {
  engine::SceneObject& picker = holder.Object();
  engine::World& world = picker.GetWorld();
  effectSfx.Post(picker);
  behaviorComponent = holder;
  PlayerMovement* movement = picker.GetComponent<PlayerMovement>();
  if (!movement) {
    engine::Log::Warning("No tiene el componente!!!");
    world.Destroy(holder);
    return;
  }

  engine::Ref<engine::SceneObject> trailObject;
  if (effectPref) {
    engine::SceneObject& trail = world.Instantiate(*effectPref, &picker.transform);
    trailObject = trail;
    effect = trail.GetComponent<ShurikenBakedMeshEmitter>();
    if (ShurikenBakedMeshEmitter* emitter = effect.Get()) {
      engine::SkinnedMeshRenderer* skin = picker.GetComponentInChildren<engine::SkinnedMeshRenderer>();
      emitter->SetSkin(skin);
      // Snapshots are in the skin's own space: emitted from where the skin stands, the copies line up with it.
      if (skin) trail.transform.SetPosition(skin->GetTransform().Position());
      emitter->SetEmit(true);
    }
  }

  const auto* body = picker.GetComponent<engine::RigidBody>();
  const engine::Vec3 start = body ? body->Position() : picker.transform.Position();
  const float distance = engine::Random::Range(minDistance, maxDistance);
  destination = start + teleportDirection * distance;

  movement->StopAllRoutines();
  movement->StartRoutine(movement->JumpRoutine(
      destination, kHopSeconds,
      [emitter = effect, trailObject, h = behaviorComponent] { StopEffect(emitter, trailObject, h); }));
}

}  // namespace Velloran
