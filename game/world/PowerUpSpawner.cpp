#include "game/world/PowerUpSpawner.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace Velloran {

namespace {
constexpr std::size_t kOutsReserved = 16;  // pickups out at once: a handful at most
}

void PowerUpSpawner::BeforeFirstFrame() {
  ObjectPool* pool = Object().GetComponent<ObjectPool>();
  if (!pool) {
    engine::Log::Warning("PowerUpSpawner without an ObjectPool on its object; one is added");
    pool = &Object().AddComponent<ObjectPool>();
  }
  powerUpPool = pool;
  outs.clear();
  outs.reserve(kOutsReserved);
  if (!pu) {
    engine::Log::Warning("PowerUpSpawner has no pickup template: no pickups");
    return;
  }
  pool->InitPool(*pu, maxSize);
}

void PowerUpSpawner::OnDestroy() {
  // The statics outlive the scene; a later scene must not reach this one's pool.
  if (ObjectPool* pool = powerUpPool.Get(); pool && &pool->Object() == &Object()) {
    powerUpPool = nullptr;
    outs.clear();
  }
}

std::vector<PowerUpSpawner::Out>::iterator PowerUpSpawner::FindOut(const engine::SceneObject& powerUp) {
  return std::find_if(outs.begin(), outs.end(), [&](const Out& o) { return o.pickup.Get() == &powerUp; });
}

bool PowerUpSpawner::IsOut(const engine::SceneObject& powerUp) { return FindOut(powerUp) != outs.end(); }

engine::SceneObject* PowerUpSpawner::SpawnPowerUp(engine::Vec3 pos) {
  ObjectPool* pool = powerUpPool.Get();
  engine::SceneObject* pickup = pool ? pool->GetFromPool() : nullptr;
  if (!pickup) return nullptr;
  pickup->transform.SetPosition(pos);
  outs.push_back({pickup, 0});
  return pickup;
}

void PowerUpSpawner::DespawnPowerUp(engine::SceneObject& powerUp) {
  auto out = FindOut(powerUp);
  if (out == outs.end()) return;
  outs.erase(out);
  if (ObjectPool* pool = powerUpPool.Get()) pool->ReturnToPool(powerUp, false);
}

}  // namespace Velloran
