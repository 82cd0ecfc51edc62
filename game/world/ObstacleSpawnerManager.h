#pragma once
// The scene's directory of obstacle spawners: its children, addressed by their
// names ("CarPool", "GrassPool", "WaterPool"). The manager created last is the
// one the lanes reach through Instance().
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/world/ObstaclesSpawner.h"

class ObstacleSpawnerManager : public engine::Component {
 public:
  static ObstacleSpawnerManager* Instance() { return instance.Get(); }

  // An obstacle from the named spawner, or none (and no log line) for a name it does not know.
  // Each obstacle handed out writes the spawner's name as a debug line.
  engine::SceneObject* SpawnObstacle(std::string_view spawnerName, engine::Vec3 posToSpawn, bool IsRotated);
  // Returns the obstacles to the named spawner and empties the list.
  void DespawnObstacle(std::string_view spawnerName, std::vector<engine::Ref<engine::SceneObject>>& obstacles);

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  Velloran::ObstaclesSpawner* Find(std::string_view name) const;

  inline static engine::Ref<ObstacleSpawnerManager> instance;
  // A handful of spawners: a flat list, searched in child order.
  std::vector<std::pair<std::string, engine::Ref<Velloran::ObstaclesSpawner>>> spawners;
};
