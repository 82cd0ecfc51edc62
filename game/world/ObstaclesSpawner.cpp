#include "game/world/ObstaclesSpawner.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"

namespace Velloran {

void ObstaclesSpawner::OnCreate() {
  ObjectPool* pool = Object().GetComponent<ObjectPool>();
  if (!pool) {
    engine::Log::Warning("ObstaclesSpawner without an ObjectPool on its object; one is added");
    pool = &Object().AddComponent<ObjectPool>();
  }
  obstaclePool = pool;
  pool->InitPool(obs, maxSize);
}

engine::SceneObject* ObstaclesSpawner::SpawnObstacle(engine::Vec3 pos, bool IsRotated) {
  ObjectPool* pool = obstaclePool.Get();
  engine::SceneObject* obstacle = pool ? pool->GetFromPool() : nullptr;
  if (!obstacle) return nullptr;
  obstacle->transform.SetPosition(pos);
  if (IsRotated) {
    const int degrees = engine::Random::Range(0, 360);
    obstacle->transform.SetRotation(engine::EulerDegrees(0.0f, static_cast<float>(degrees), 0.0f));
  }
  return obstacle;
}

void ObstaclesSpawner::DespawnObstacle(std::vector<engine::Ref<engine::SceneObject>>& obstacles) {
  ObjectPool* pool = obstaclePool.Get();
  for (const auto& ref : obstacles) {
    engine::SceneObject* obstacle = ref.Get();
    if (pool && obstacle) pool->ReturnToPool(*obstacle, false);
  }
  obstacles.clear();
}

}  // namespace Velloran
