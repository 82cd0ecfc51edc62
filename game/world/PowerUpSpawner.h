#pragma once
// The scene's source of pickups, reached through static operations by the
// lanes. A pickup handed out goes back either when it is collected (through
// its onPickup event) or when its lane is recycled, whichever comes first.
//
// Each copy's onPickup is joined once, when the pool makes it (or, for a copy
// the pool grows during play, when it is first handed out), and
// the join returns it only while it is out: the same returns as joining at
// every hand-out and leaving at every return, without a listener entry made
// and freed on the heap for every pickup laid.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Template.h"
#include "game/world/ObjectPool.h"

namespace Velloran {

class PowerUpSpawner : public engine::Component {
 public:
  // A pickup at `pos`, or none when the scene has no pickup spawner.
  static engine::SceneObject* SpawnPowerUp(engine::Vec3 pos);
  // Returns a pickup to the pool, inactive. One that is not out (already back) is left alone,
  // so a pickup can never wait in the queue twice.
  static void DespawnPowerUp(engine::SceneObject& powerUp);
  // Handed out and not yet returned.
  static bool IsOut(const engine::SceneObject& powerUp);

  const engine::Template* pu = nullptr;
  std::int32_t maxSize = 5;

 protected:
  void BeforeFirstFrame() override;
  void OnDestroy() override;

 private:
  struct Copy {
    engine::Ref<engine::SceneObject> pickup;
    bool out;
  };
  static Copy* Find(const engine::SceneObject& powerUp);
  static Copy& Track(engine::SceneObject& powerUp);

  inline static engine::Ref<ObjectPool> powerUpPool;
  inline static std::vector<Copy> copies;
};

}  // namespace Velloran
