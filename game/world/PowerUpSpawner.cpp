#include "game/world/PowerUpSpawner.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/world/Collectible.h"

namespace Velloran {

namespace {
constexpr std::size_t kCopiesReserved = 32;  // a few growths of 5 before the list itself grows
}

void PowerUpSpawner::BeforeFirstFrame() {
  ObjectPool* pool = Object().GetComponent<ObjectPool>();
  if (!pool) {
    engine::Log::Warning("PowerUpSpawner without an ObjectPool on its object; one is added");
    pool = &Object().AddComponent<ObjectPool>();
  }
  powerUpPool = pool;
  copies.clear();
  copies.reserve(kCopiesReserved);
  if (!pu) {
    engine::Log::Warning("PowerUpSpawner has no pickup template: no pickups");
    return;
  }
  pool->InitPool(*pu, maxSize);
  // The copies made now are joined now, at start-up, rather than at their first
  // hand-out during play; the pool's copies are its object's children.
  for (engine::Transform* child : Object().transform.Children()) {
    if (child->Object().GetComponent<Collectible>()) Track(child->Object());
  }
}

void PowerUpSpawner::OnDestroy() {
  // The statics outlive the scene; a later scene must not reach this one's pool.
  if (ObjectPool* pool = powerUpPool.Get(); pool && &pool->Object() == &Object()) {
    powerUpPool = nullptr;
    copies.clear();
  }
}

PowerUpSpawner::Copy* PowerUpSpawner::Find(const engine::SceneObject& powerUp) {
  for (Copy& c : copies) {
    if (c.pickup.Get() == &powerUp) return &c;
  }
  return nullptr;
}

PowerUpSpawner::Copy& PowerUpSpawner::Track(engine::SceneObject& powerUp) {
  if (Copy* known = Find(powerUp)) return *known;
  if (auto* pickup = powerUp.GetComponent<Collectible>()) {
    pickup->onPickup.Join([](engine::SceneObject& collected) { DespawnPowerUp(collected); });
  }
  copies.push_back({powerUp, false});
  return copies.back();
}

bool PowerUpSpawner::IsOut(const engine::SceneObject& powerUp) {
  const Copy* c = Find(powerUp);
  return c && c->out;
}

engine::SceneObject* PowerUpSpawner::SpawnPowerUp(engine::Vec3 pos) {
  ObjectPool* pool = powerUpPool.Get();
  engine::SceneObject* pickup = pool ? pool->GetFromPool() : nullptr;
  if (!pickup) return nullptr;
  pickup->transform.SetPosition(pos);
  Track(*pickup).out = true;
  return pickup;
}

void PowerUpSpawner::DespawnPowerUp(engine::SceneObject& powerUp) {
  Copy* c = Find(powerUp);
  if (!c || !c->out) return;
  c->out = false;
  if (ObjectPool* pool = powerUpPool.Get()) pool->ReturnToPool(powerUp, false);
}

}  // namespace Velloran
