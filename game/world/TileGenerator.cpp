#include "game/world/TileGenerator.h"

#include <cmath>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/world/DeepWaterSplash.h"
#include "game/world/ObstacleSpawnerManager.h"
#include "game/world/Playfield.h"
#include "game/world/PowerUpSpawner.h"
#include "game/world/TerrainGenerator.h"

namespace Velloran {

namespace {

// The fixed values of the lane rules.
constexpr float kTreeHeight = 0.55f;
constexpr float kWaterObstacleHeight = -0.44f;
constexpr float kPickupHeight = 1.0f;
constexpr int kChanceOutOf = 5;     // trees and pickups: a draw of 0..4 that equals 1
constexpr int kMaxDeepCells = 6;    // per water lane
constexpr int kPickupSpacing = 10;  // lanes between pickups, at least
constexpr int kFirstMaxTrees = 2;   // random trees go on while the count is at most this
constexpr int kLaterMaxTrees = 1;
constexpr int kBigTreeCount = 3;  // a big tree counts as three trees and covers the next two cells
constexpr float kBigTreeShiftFirst = 0.2f;
constexpr float kBigTreeShiftLater = 1.0f;
constexpr engine::Vec3 kLogShift{0.4f, 0.65f, 0.0f};
constexpr float kLogTurnDegrees = 90.0f;
// Compared as views: a length test first, no strlen per obstacle placed.
constexpr std::string_view kBigTreeName = "Arbol1(Clone)";
constexpr std::string_view kLogName = "Tronco(Clone)";

bool InPlayfield(float x) {
  return x >= static_cast<float>(Playfield::kFirstColumn) && x <= static_cast<float>(Playfield::kLastColumn);
}
bool OnBorder(float x) {
  return x == static_cast<float>(Playfield::kLeftBorderColumn) ||
         x == static_cast<float>(Playfield::kRightBorderColumn);
}
bool Chance() { return engine::Random::Range(0, kChanceOutOf) == 1; }

}  // namespace

void TileGenerator::OnCreate() {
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
    if (deepWaterSfx.IsValid()) cell.AddComponent<DeepWaterSplash>().splashSfx = deepWaterSfx;
    cell.transform.SetLocalPosition(right * static_cast<float>(k));
    cells.push_back({cell, holder, renderer, collider});
  }
  // A lane holds at most one obstacle per cell; room made now keeps dressing off the heap.
  obstacles.reserve(cells.size());
  deepWaters.reserve(kMaxDeepCells);
  deepCells.reserve(kMaxDeepCells);
  Recenter();
}

void TileGenerator::Recenter() {
  const auto children = GetTransform().Children();
  if (children.empty()) return;
  const float d = glm::distance(children.front()->Position(), children.back()->Position());
  const engine::Vec3 shift = GetTransform().Right() * (-d / 2.0f) + engine::Vec3(0.5f, 0.0f, 0.0f);
  for (engine::Transform* child : children) child->SetLocalPosition(child->LocalPosition() + shift);
}

int TileGenerator::CellCount() const { return std::min(tileWidth, static_cast<std::int32_t>(cells.size())); }

// CellX and DressCell run for every cell of each lane laid: kept inline in the dressing loops.
[[gnu::always_inline]] inline float TileGenerator::CellX(int k) const {
  const engine::SceneObject* cell = cells[static_cast<std::size_t>(k)].object.Get();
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

engine::SceneObject* TileGenerator::Spawn(const char* spawner, engine::Vec3 pos, bool rotated) {
  ObstacleSpawnerManager* manager = ObstacleSpawnerManager::Instance();
  return manager ? manager->SpawnObstacle(spawner, pos, rotated) : nullptr;
}

void TileGenerator::PlaceTree(float x, float laneZ) {
  obstacles.emplace_back(Spawn("GrassPool", {x, kTreeHeight, laneZ}, true));
}

void TileGenerator::CoverByBigTree(int& k, int& trees, float shift) {
  if (obstacles.empty()) return;
  engine::SceneObject* last = obstacles.back().Get();
  if (!last || last->name != kBigTreeName) return;
  trees += kBigTreeCount - 1;
  for (int covered = 0; covered < kBigTreeCount - 1; ++covered) {
    ++k;
    // A big tree at the lane's end covers nothing beyond it.
    if (k < CellCount()) DressCell(k, LooksOf(type));
  }
  last->transform.Translate({shift, 0.0f, 0.0f});
  last->transform.SetRotation(engine::IdentityQuat());
}

void TileGenerator::UpdateFirstTileData() {
  type = TypeOfTile::GRASS;
  int trees = 0;
  const float laneZ = LaneZ();
  const TileStruct* looks = LooksOf(TypeOfTile::GRASS);
  for (int k = 0; k < CellCount(); ++k) {
    DressCell(k, looks);
    if (engine::MeshRenderer* renderer = cells[static_cast<std::size_t>(k)].renderer.Get()) {
      renderer->castShadows = false;
      renderer->receiveShadows = false;
    }
    const float x = CellX(k);
    if (trees <= kFirstMaxTrees && laneZ != 0.0f && InPlayfield(x)) {
      if (Chance()) {
        PlaceTree(x, laneZ);
        ++trees;
      }
      CoverByBigTree(k, trees, kBigTreeShiftFirst);
    } else if (OnBorder(x)) {
      PlaceTree(x, laneZ);
    }
  }
}

void TileGenerator::UpdateTileData() {
  engine::Random::InitState(engine::Time::LocalMillisecond());
  const int kinds = tileData ? static_cast<int>(tileData->tileObjects.size()) : 0;
  type = static_cast<TypeOfTile>(engine::Random::Range(0, kinds));
  int trees = 0;
  int deep = 0;
  const float laneZ = LaneZ();
  const TileStruct* looks = LooksOf(type);
  for (int k = 0; k < CellCount(); ++k) {
    DressCell(k, looks);
    const float x = CellX(k);
    switch (type) {
      case TypeOfTile::ROAD:
        if (k == 0) obstacles.emplace_back(Spawn("CarPool", {0.0f, 0.0f, laneZ}, false));
        break;
      case TypeOfTile::WATER:
        if (InPlayfield(x)) DressWaterCell(k, deep, x, laneZ);
        break;
      case TypeOfTile::GRASS:
        DressGrassCell(k, trees, x, laneZ);
        break;
      case TypeOfTile::TRAIN:
      default:
        break;
    }
  }
}

void TileGenerator::DressWaterCell(int& k, int& deep, float x, float laneZ) {
  if (deep > kMaxDeepCells - 1 || engine::Random::Range(0, 2) != 1) {
    engine::SceneObject* obstacle = Spawn("WaterPool", {x, kWaterObstacleHeight, laneZ}, true);
    obstacles.emplace_back(obstacle);
    if (obstacle && obstacle->name == kLogName) {
      obstacle->transform.Translate(kLogShift);
      static const engine::Quat kLogTurn = engine::EulerDegrees(0.0f, kLogTurnDegrees, 0.0f);
      obstacle->transform.SetRotation(kLogTurn);
      ++k;  // the log lies over the next cell too, which stays solid and empty
      if (k < CellCount()) DressCell(k, LooksOf(type));
    }
    return;
  }
  const Cell& cell = cells[static_cast<std::size_t>(k)];
  if (engine::BoxCollider* collider = cell.collider.Get()) collider->SetTrigger(true);
  deepWaters.push_back(cell.object);
  deepCells.push_back(k);
  ++deep;
}

void TileGenerator::DressGrassCell(int& k, int& trees, float x, float laneZ) {
  if (laneZ - static_cast<float>(lastPowerUpPositionZ) >= static_cast<float>(kPickupSpacing) && !powerUp.Get() &&
      InPlayfield(x)) {
    // An eligible lane keeps its cells free of trees until its pickup is placed.
    if (Chance()) {
      lastPowerUpPositionZ = static_cast<std::int32_t>(laneZ);
      powerUp = PowerUpSpawner::SpawnPowerUp({x, kPickupHeight, laneZ});
    }
  } else if (trees <= kLaterMaxTrees && InPlayfield(x)) {
    if (Chance()) {
      PlaceTree(x, laneZ);
      ++trees;
    }
    CoverByBigTree(k, trees, kBigTreeShiftLater);
  } else if (OnBorder(x)) {
    PlaceTree(x, laneZ);
  }
}

void TileGenerator::RemoveObstacles(engine::SceneObject& tile) {
  if (&tile != &Object()) return;
  ObstacleSpawnerManager* manager = ObstacleSpawnerManager::Instance();
  const auto despawn = [&](const char* spawner) {
    if (manager) manager->DespawnObstacle(spawner, obstacles);
  };
  switch (type) {
    case TypeOfTile::ROAD:
      despawn("CarPool");
      break;
    case TypeOfTile::WATER:
      despawn("WaterPool");
      for (const int k : deepCells) {
        if (engine::BoxCollider* collider = cells[static_cast<std::size_t>(k)].collider.Get()) {
          collider->SetTrigger(false);
        }
      }
      deepWaters.clear();
      deepCells.clear();
      break;
    case TypeOfTile::GRASS: {
      despawn("GrassPool");
      // A pickup collected with an effect went back at once, and may since lie on another
      // lane: only one still out on this lane is this lane's to return.
      engine::SceneObject* pickup = powerUp.Get();
      if (pickup && PowerUpSpawner::IsOut(*pickup) && std::fabs(pickup->transform.Position().z - LaneZ()) < 0.01f) {
        PowerUpSpawner::DespawnPowerUp(*pickup);
      }
      powerUp = nullptr;
      break;
    }
    case TypeOfTile::TRAIN:
    default:
      break;
  }
  obstacles.clear();
}

}  // namespace Velloran
