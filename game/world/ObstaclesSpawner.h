#pragma once
// One named source of obstacles (trees, traffic, water obstacles), backed by
// the object pool on its own scene object, filled at creation with a random
// mix of its templates.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Template.h"
#include "game/world/ObjectPool.h"

namespace Velloran {

class ObstaclesSpawner : public engine::Component {
 public:
  // Hands out a copy at `pos`; when `IsRotated`, turned about the vertical axis by a
  // whole number of degrees from 0 to 359, otherwise left as it was turned.
  engine::SceneObject* SpawnObstacle(engine::Vec3 pos, bool IsRotated);
  // Returns every listed obstacle to the pool, inactive, in list order; empties the list.
  void DespawnObstacle(std::vector<engine::Ref<engine::SceneObject>>& obstacles);

  std::vector<const engine::Template*> obs;
  std::int32_t maxSize = 90;

 protected:
  void OnCreate() override;

 private:
  engine::Ref<ObjectPool> obstaclePool;
};

}  // namespace Velloran
