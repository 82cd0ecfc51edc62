#include "game/world/ObstacleSpawnerManager.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

void ObstacleSpawnerManager::OnCreate() {
  instance = this;
  spawners.clear();
  for (engine::Transform* child : GetTransform().Children()) {
    engine::SceneObject& o = child->Object();
    auto* spawner = o.GetComponent<Velloran::ObstaclesSpawner>();
    if (!spawner) {
      engine::Log::Warning("ObstacleSpawnerManager: child " + o.name + " carries no ObstaclesSpawner; skipped");
      continue;
    }
    if (Find(o.name)) {
      engine::Log::Warning("ObstacleSpawnerManager: a second spawner named " + o.name + "; the first is kept");
      continue;
    }
    spawners.emplace_back(o.name, engine::Ref<Velloran::ObstaclesSpawner>(spawner));
  }
}

// The static outlives the scene: a later scene (or world) must never reach this manager.
void ObstacleSpawnerManager::OnDestroy() {
  if (instance.Get() == this) instance = nullptr;
}

Velloran::ObstaclesSpawner* ObstacleSpawnerManager::Find(std::string_view name) const {
  for (const auto& [key, spawner] : spawners) {
    if (key == name) return spawner.Get();
  }
  return nullptr;
}

engine::SceneObject* ObstacleSpawnerManager::SpawnObstacle(std::string_view spawnerName, engine::Vec3 posToSpawn,
                                                           bool IsRotated) {
  Velloran::ObstaclesSpawner* spawner = Find(spawnerName);
  if (!spawner) return nullptr;
  // The name is passed as it is: without a debug log or a capture the logger drops it unformatted.
  engine::Log::Debug(spawner->Object().name);
  return spawner->SpawnObstacle(posToSpawn, IsRotated);
}

void ObstacleSpawnerManager::DespawnObstacle(std::string_view spawnerName,
                                             std::vector<engine::Ref<engine::SceneObject>>& obstacles) {
  if (Velloran::ObstaclesSpawner* spawner = Find(spawnerName)) {
    spawner->DespawnObstacle(obstacles);
    return;
  }
  // A setup fault: the list can hold only the nothing an unknown spawner handed out.
  engine::Log::Warning("ObstacleSpawnerManager: no spawner named " + std::string(spawnerName));
  obstacles.clear();
}
