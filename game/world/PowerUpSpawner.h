#pragma once
// The scene's source of pickups, reached through static operations by the
// lanes. A pickup handed out goes back either when it is collected (through
// its onPickup event) or when its lane is recycled, whichever comes first.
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
  struct Out {
    engine::Ref<engine::SceneObject> pickup;
    engine::ListenerId join;
  };
  static std::vector<Out>::iterator FindOut(const engine::SceneObject& powerUp);

  inline static engine::Ref<ObjectPool> powerUpPool;
  inline static std::vector<Out> outs;
};

}  // namespace Velloran
