/*
 * Builds a row of cells and dresses it again each time the lane is reused. Setup goes width,
 * GenerateTile, tile data, UpdateFirstTileData; each reuse is RemoveObstacles, called through the
 * static OnTileChange event, then the move to the front, then UpdateTileData. The field type links
 * the two: clearing reads the old kind from it before the next dressing draws a new one. The
 * kind's rule gets the loop's own LaneDressing by reference and calls back into the lane to place
 * content.
 */
#include "game/world/TileGenerator.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/world/DeepWaterSplash.h"
#include "game/world/ObstacleSpawnerManager.h"
#include "game/world/Playfield.h"
#include "game/world/StandardLaneKinds.h"
#include "game/world/TerrainGenerator.h"

namespace Velloran {

void TileGenerator::OnCreate() {
  // The handler captures this, and the event is static and outlives the lane, so OnDestroy has to
  // leave it.
  tileChangeJoin = TerrainGenerator::OnTileChange.Join([this](engine::SceneObject& tile) { RemoveObstacles(tile); });
}

void TileGenerator::OnDestroy() { TerrainGenerator::OnTileChange.Leave(tileChangeJoin); }

void TileGenerator::GenerateTile() {
  engine::World& world = GetWorld();
  const engine::Vec3 right = GetTransform().Right();
  cells.clear();
  cells.reserve(static_cast<std::size_t>(std::max(0, tileWidth)));
  for (int k = 0; k < tileWidth; ++k) {
    engine::SceneObject& cell = world.CreateObject(std::to_string(k), &GetTransform());
    cell.layer = Playfield::Layer::Cells;
    auto& holder = cell.AddComponent<engine::MeshHolder>();
    auto& renderer = cell.AddComponent<engine::MeshRenderer>();
    auto& collider = cell.AddComponent<engine::BoxCollider>();
    cell.AddComponent<DeepWaterSplash>().lane = this;
    cell.transform.SetLocalPosition(right * static_cast<float>(k));
    cells.push_back({cell, holder, renderer, collider});
  }
  // A lane holds at most one obstacle per cell; room made now keeps dressing off the heap.
  obstacles.reserve(cells.size());
  deepWaters.reserve(StandardLaneKinds::kMaxDeepCells);
  deepCells.reserve(StandardLaneKinds::kMaxDeepCells);
  Recenter();
}

// Shifts the cells half the row's length back and half a unit on. With 34 cells the outer two lie
// 33 apart, the shift is -16.5 + 0.5 = -16, and x runs from -16 to 17 in whole numbers. With 35
// the shift would be -16.5 and no cell would equal a border column. Any other child of the lane
// could upset the measure.
void TileGenerator::Recenter() {
  const auto children = GetTransform().Children();
  if (children.empty()) return;
  const float d = glm::distance(children.front()->Position(), children.back()->Position());
  const engine::Vec3 shift = GetTransform().Right() * (-d / 2.0f) + engine::Vec3(0.5f, 0.0f, 0.0f);
  for (engine::Transform* child : children) child->SetLocalPosition(child->LocalPosition() + shift);
}

// tileWidth is public and can change after the cells are built; the smaller value keeps the loops
// inside cells.
int TileGenerator::CellCount() const { return std::min(tileWidth, static_cast<std::int32_t>(cells.size())); }

// CellX and DressCell run for every cell of each lane laid: kept inline in the dressing loops.
[[gnu::always_inline]] inline float TileGenerator::CellX(int k) const {
  const engine::SceneObject* cell = cells[static_cast<std::size_t>(k)].object.Get();
  // NAN compares false with every number, so a rule that tests x finds a lost cell neither in the
  // playfield nor on a border and places nothing there.
  if (!cell) return NAN;
  // Read from the lane's placement: the cells of a lane just moved are left to work
  // out their own (turn and all) when something needs it.
  const engine::Transform& t = cell->transform;
  const engine::Transform& lane = GetTransform();
  return t.Parent() == &lane ? lane.PositionOfChild(t.LocalPosition()).x : t.Position().x;
}

float TileGenerator::LaneZ() const { return GetTransform().Position().z; }

const TileStruct* TileGenerator::LooksOf(TypeOfTile t) const {
  const auto index = static_cast<std::size_t>(t);
  return tileData && index < tileData->tileObjects.size() ? &tileData->tileObjects[index] : nullptr;
}

[[gnu::always_inline]] inline void TileGenerator::DressCell(int k, const TileStruct* looks) {
  if (!looks) return;
  const Cell& cell = cells[static_cast<std::size_t>(k)];
  // The draw is made whatever the cell holds; a look the cell already has is not
  // written again (each write of a shared mesh or material list is reference counting).
  if (engine::MeshHolder* holder = cell.holder.Get(); holder && !looks->mesh.empty()) {
    const auto& mesh =
        looks->mesh[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(looks->mesh.size())))];
    if (holder->mesh != mesh) holder->mesh = mesh;
  }
  if (engine::MeshRenderer* renderer = cell.renderer.Get(); renderer && renderer->materials != looks->material) {
    renderer->materials = looks->material;
  }
}

const LaneKind* TileGenerator::Kind() const { return tileData ? tileData->Kind(type) : StandardLaneKinds::Find(type); }

engine::SceneObject* TileGenerator::PlaceObstacle(const char* pool, engine::Vec3 pos, bool rotated) {
  ObstacleSpawnerManager* manager = ObstacleSpawnerManager::Instance();
  engine::SceneObject* obstacle = manager ? manager->SpawnObstacle(pool, pos, rotated) : nullptr;
  // An empty entry is appended too when nothing was spawned, so the last entry stands for the
  // latest attempt, not an older obstacle; readers must check for null.
  obstacles.emplace_back(obstacle);
  return obstacle;
}

// A rule that covers a cell moves the loop's k past it, so without this call the cell would keep
// its old looks. Near the row's end k can reach the count, for example 34 of 34, and is ignored.
void TileGenerator::DressCoveredCell(int k) {
  if (k < CellCount()) DressCell(k, LooksOf(type));
}

void TileGenerator::MakeDeep(int k) {
  const Cell& cell = cells[static_cast<std::size_t>(k)];
  if (engine::BoxCollider* collider = cell.collider.Get()) collider->SetTrigger(true);
  // A player must see where the water does not hold; the next dressing gives the cell its kind's looks again.
  if (const LaneKind* kind = Kind(); kind && !kind->deepLooks.mesh.empty()) {
    if (engine::MeshHolder* holder = cell.holder.Get()) holder->mesh = kind->deepLooks.mesh.front();
    engine::MeshRenderer* renderer = cell.renderer.Get();
    if (renderer && !kind->deepLooks.material.empty() && renderer->materials != kind->deepLooks.material) {
      renderer->materials = kind->deepLooks.material;
    }
  }
  deepWaters.push_back(cell.object);
  deepCells.push_back(k);
}

void TileGenerator::RestoreDeepCells() {
  for (const int k : deepCells) {
    if (engine::BoxCollider* collider = cells[static_cast<std::size_t>(k)].collider.Get()) {
      collider->SetTrigger(false);
    }
  }
  deepWaters.clear();
  deepCells.clear();
}

void TileGenerator::UpdateFirstTileData() {
  type = TypeOfTile::GRASS;
  const LaneKind* kind = Kind();
  LaneDressing d{.laneZ = LaneZ()};
  const TileStruct* looks = LooksOf(type);
  for (d.k = 0; d.k < CellCount(); ++d.k) {
    DressCell(d.k, looks);
    if (engine::MeshRenderer* renderer = cells[static_cast<std::size_t>(d.k)].renderer.Get()) {
      // UpdateTileData leaves these two flags alone, so shadows stay off through the later
      // dressings.
      renderer->castShadows = false;
      renderer->receiveShadows = false;
    }
    d.x = CellX(d.k);
    if (kind && kind->openCell) kind->openCell(*this, d);
  }
}

void TileGenerator::UpdateTileData() {
  // The kind, the shapes and the rule's chances come from one sequence started here, so adding or
  // moving a draw changes what the later ones give.
  engine::Random::InitState(engine::Time::LocalMillisecond());
  const int kinds = tileData ? static_cast<int>(tileData->tileObjects.size()) : 0;
  type = static_cast<TypeOfTile>(engine::Random::Range(0, kinds));
  const LaneKind* kind = Kind();
  const LaneKind::CellRule rule = kind ? kind->dressCell : nullptr;
  LaneDressing d{.laneZ = LaneZ()};
  const TileStruct* looks = LooksOf(type);
  // A rule may raise d.k past cells it covered: a big tree placed at k 12 leaves d.k at 14, and
  // the loop goes on with 15.
  for (d.k = 0; d.k < CellCount(); ++d.k) {
    DressCell(d.k, looks);
    d.x = CellX(d.k);
    if (rule) rule(*this, d);
  }
}

void TileGenerator::RemoveObstacles(engine::SceneObject& tile) {
  if (&tile != &Object()) return;
  // The kind is still that of the dressing being removed.
  if (const LaneKind* kind = Kind()) {
    if (ObstacleSpawnerManager* manager = ObstacleSpawnerManager::Instance(); manager && kind->pool) {
      manager->DespawnObstacle(kind->pool, obstacles);
    }
    // This must run before the lane moves: the grass rule compares the pickup's z with LaneZ,
    // which has to be the old place still.
    if (kind->clear) kind->clear(*this);
  }
  obstacles.clear();
}

}  // namespace Velloran
