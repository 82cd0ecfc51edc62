#include "game/world/ObstaclesSpawner.h"

#include <array>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"

namespace Velloran {

namespace {

constexpr int kTurns = 360;  // an obstacle turned at random takes a whole number of degrees

// Each whole-degree turn about the vertical axis, worked out once: the values
// EulerDegrees gives, without its three sines and cosines for every obstacle placed.
const engine::Quat& Turn(int degrees) {
  static const std::array<engine::Quat, kTurns> turns = [] {
    std::array<engine::Quat, kTurns> made{};
    for (int d = 0; d < kTurns; ++d) {
      made[static_cast<std::size_t>(d)] = engine::EulerDegrees(0.0f, static_cast<float>(d), 0.0f);
    }
    return made;
  }();
  return turns[static_cast<std::size_t>(degrees)];
}

}  // namespace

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
    obstacle->transform.SetRotation(Turn(engine::Random::Range(0, kTurns)));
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
