#pragma once
// One lane: a row of cells built once, dressed with the looks of its kind,
// holding its content (trees, the road's traffic, water obstacles, deep water,
// a pickup) until the terrain generator recycles it, when it hands everything
// back to the spawners. What goes on a lane is its kind's to say (LaneKind):
// the lane draws its kind, gives each cell the kind's looks, and runs the
// kind's rules, which place their content through the operations below.
//
// The rules compare the cells' world x with exact values (the playfield -9 to
// 10, the border cells -10 and 11), so the ring stands at world x 0 and cells
// at whole numbers for an even width. The lane at world z 0 is the start.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Renderer.h"
#include "game/world/LaneKind.h"
#include "game/world/TileData.h"
#include "game/world/TypeOfTile.h"

namespace Velloran {

class TileGenerator : public engine::Component {
 public:
  // The forward cell of the lane that last received a pickup, shared by all lanes;
  // a new match starts it again from 0.
  inline static std::int32_t lastPowerUpPositionZ = 0;

  const std::vector<engine::Ref<engine::SceneObject>>& Obstacles() const { return obstacles; }
  const TileData* GetTileData() const { return tileData; }
  void SetTileData(const TileData* data) { tileData = data; }
  std::int32_t TileWidth() const { return tileWidth; }
  void SetTileWidth(std::int32_t width) { tileWidth = width; }
  TypeOfTile Type() const { return type; }
  // The description of the lane's kind, nullptr for a kind that has looks only.
  const LaneKind* Kind() const;
  engine::SceneObject* PowerUp() const { return powerUp.Get(); }
  const std::vector<engine::Ref<engine::SceneObject>>& DeepWaters() const { return deepWaters; }

  // Builds the cells, once: children named by their index, centred on the lane.
  void GenerateTile();
  // The opening dressing: grass, border trees and a few trees (none on the starting lane).
  void UpdateFirstTileData();
  // A dressing after a move to the front: a random kind and its content.
  void UpdateTileData();

  // What a kind's rules do to the lane they dress.
  // An obstacle from the named spawner, appended to Obstacles() (none if the spawner is unknown).
  engine::SceneObject* PlaceObstacle(const char* pool, engine::Vec3 pos, bool rotated);
  // Dresses cell k with the kind's looks, as a cell the content before it covers; none past the end.
  void DressCoveredCell(int k);
  void MakeDeep(int k);     // the cell becomes a trigger a character falls through
  void RestoreDeepCells();  // every deep cell solid again
  void SetPowerUp(engine::SceneObject* pickup) { powerUp = pickup; }
  float LaneZ() const;

  const TileData* tileData = nullptr;
  std::int32_t tileWidth = 50;
  TypeOfTile type = TypeOfTile::GRASS;

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  struct Cell {
    engine::Ref<engine::SceneObject> object;
    engine::Ref<engine::MeshHolder> holder;
    engine::Ref<engine::MeshRenderer> renderer;
    engine::Ref<engine::BoxCollider> collider;
  };

  void Recenter();
  void RemoveObstacles(engine::SceneObject& tile);
  int CellCount() const;
  float CellX(int k) const;                       // the cell's world x, as the lane rules compare it
  const TileStruct* LooksOf(TypeOfTile t) const;  // nullptr for a kind the tile data lacks
  void DressCell(int k, const TileStruct* looks);

  std::vector<engine::Ref<engine::SceneObject>> obstacles;
  engine::Ref<engine::SceneObject> powerUp;
  std::vector<engine::Ref<engine::SceneObject>> deepWaters;
  std::vector<int> deepCells;  // the indices of deepWaters' cells, for their colliders
  std::vector<Cell> cells;
  engine::ListenerId tileChangeJoin = 0;
};

}  // namespace Velloran
