/*
 * Ties the car's sounds to its component callbacks and destroys a Player-tagged object that enters
 * its trigger.
 */
#include "game/world/CarBehaviour.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"

namespace {
constexpr float kEngineFadeSeconds = 0.001f;
}

void CarBehaviour::OnActivate() { enableSfx.Post(Object()); }

void CarBehaviour::OnDeactivate() { enableSfx.Stop(Object(), kEngineFadeSeconds); }

void CarBehaviour::OnBecameVisible() { visibleSfx.Post(Object()); }

void CarBehaviour::OnTriggerEntry(engine::Collider& other) {
  engine::SceneObject& hit = other.Object();
  if (!hit.CompareTag("Player")) return;
  // Posted on the car, which stays, not on the object destroyed next.
  triggerEnterSfx.Post(Object());
  GetWorld().Destroy(hit);
}
