#pragma once
// Owns the lanes of a match. Before the first frame it makes a ring of
// maxTerrainCount lanes at z 0, 1, ... and dresses them all as grass; from then
// on it never makes or destroys one. When a hop leaves fewer than half of the
// ring ahead of the character, and once a second from 10 s on (game time), it
// takes the lane furthest behind, announces it (OnTileChange, while the lane
// still stands in its old place), moves it to the front, has it re-dressed,
// and moves the lava, the ring's back edge, one unit forward.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "game/world/ObjectPool.h"
#include "game/world/TileData.h"

namespace Velloran {

class TerrainGenerator : public engine::Component {
 public:
  // The lane about to be recycled, before it is moved or changed.
  inline static engine::Event<engine::SceneObject&> OnTileChange;

  std::int32_t maxTerrainCount = 0;
  std::int32_t tileWidth = 34;
  const engine::Template* terrainPref = nullptr;  // a lane: a TileGenerator and no children
  const TileData* tileData = nullptr;
  engine::Ref<engine::SceneObject> lava;
  engine::Vec3 currentPosition{0.0f};

  ObjectPool* Pool() const { return pool.Get(); }

 protected:
  void OnCreate() override;
  void BeforeFirstFrame() override;
  void OnDestroy() override;

 private:
  void CheckSpawnTerrain(int playerZ);
  engine::Routine SpawnTerrain(int position);
  void SpawnOneTile();

  engine::Ref<ObjectPool> pool;
  engine::ListenerId jumpJoin = 0;
};

}  // namespace Velloran
