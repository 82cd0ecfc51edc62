#include "game/world/StandardLaneKinds.h"

#include <array>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "game/world/Playfield.h"
#include "game/world/PowerUpSpawner.h"
#include "game/world/TileGenerator.h"

namespace Velloran {

namespace {

using Kinds = StandardLaneKinds;

// The fixed values of the lane rules.
constexpr float kTreeHeight = 0.55f;
constexpr float kWaterObstacleHeight = -0.44f;
constexpr float kPickupHeight = 1.0f;
constexpr int kChanceOutOf = 5;     // trees and pickups: a draw of 0..4 that equals 1
constexpr int kPickupSpacing = 10;  // lanes between pickups, at least
constexpr int kFirstMaxTrees = 2;   // random trees go on while the count is at most this
constexpr int kLaterMaxTrees = 1;
constexpr int kBigTreeCount = 3;  // a big tree counts as three trees and covers the next two cells
constexpr float kBigTreeShiftFirst = 0.2f;
constexpr float kBigTreeShiftLater = 1.0f;
constexpr engine::Vec3 kLogShift{0.4f, 0.65f, 0.0f};
constexpr float kLogTurnDegrees = 90.0f;

bool InPlayfield(float x) {
  return x >= static_cast<float>(Playfield::kFirstColumn) && x <= static_cast<float>(Playfield::kLastColumn);
}
bool OnBorder(float x) {
  return x == static_cast<float>(Playfield::kLeftBorderColumn) ||
         x == static_cast<float>(Playfield::kRightBorderColumn);
}
bool Chance() { return engine::Random::Range(0, kChanceOutOf) == 1; }

void PlaceTree(TileGenerator& lane, const LaneDressing& d) {
  lane.PlaceObstacle(Kinds::kGrassPool, {d.x, kTreeHeight, d.laneZ}, true);
}

// The big-tree step: when the last obstacle is the big tree it covers the next two cells.
void CoverByBigTree(TileGenerator& lane, LaneDressing& d, float shift) {
  if (lane.Obstacles().empty()) return;
  engine::SceneObject* last = lane.Obstacles().back().Get();
  if (!last || !engine::IsCopyName(last->name, Kinds::kBigTree)) return;
  d.count += kBigTreeCount - 1;
  for (int covered = 0; covered < kBigTreeCount - 1; ++covered) lane.DressCoveredCell(++d.k);
  last->transform.Translate({shift, 0.0f, 0.0f});
  last->transform.SetRotation(engine::IdentityQuat());
}

void DressRoadCell(TileGenerator& lane, LaneDressing& d) {
  if (d.k == 0) lane.PlaceObstacle(Kinds::kCarPool, {0.0f, 0.0f, d.laneZ}, false);
}

// The opening lanes: trees only, none on the starting lane but its border trees.
void OpenGrassCell(TileGenerator& lane, LaneDressing& d) {
  if (d.count <= kFirstMaxTrees && d.laneZ != 0.0f && InPlayfield(d.x)) {
    if (Chance()) {
      PlaceTree(lane, d);
      ++d.count;
    }
    CoverByBigTree(lane, d, kBigTreeShiftFirst);
  } else if (OnBorder(d.x)) {
    PlaceTree(lane, d);
  }
}

void DressGrassCell(TileGenerator& lane, LaneDressing& d) {
  if (d.laneZ - static_cast<float>(TileGenerator::lastPowerUpPositionZ) >= static_cast<float>(kPickupSpacing) &&
      !lane.PowerUp() && InPlayfield(d.x)) {
    // An eligible lane keeps its cells free of trees until its pickup is placed.
    if (Chance()) {
      TileGenerator::lastPowerUpPositionZ = static_cast<std::int32_t>(d.laneZ);
      lane.SetPowerUp(PowerUpSpawner::SpawnPowerUp({d.x, kPickupHeight, d.laneZ}));
    }
  } else if (d.count <= kLaterMaxTrees && InPlayfield(d.x)) {
    if (Chance()) {
      PlaceTree(lane, d);
      ++d.count;
    }
    CoverByBigTree(lane, d, kBigTreeShiftLater);
  } else if (OnBorder(d.x)) {
    PlaceTree(lane, d);
  }
}

void ClearGrass(TileGenerator& lane) {
  // A pickup collected with an effect went back at once, and may since lie on another
  // lane: only one still out on this lane is this lane's to return.
  engine::SceneObject* pickup = lane.PowerUp();
  if (pickup && PowerUpSpawner::IsOut(*pickup) && std::fabs(pickup->transform.Position().z - lane.LaneZ()) < 0.01f) {
    PowerUpSpawner::DespawnPowerUp(*pickup);
  }
  lane.SetPowerUp(nullptr);
}

// Water cells count their deep cells in the dressing's count.
void DressWaterCell(TileGenerator& lane, LaneDressing& d) {
  if (!InPlayfield(d.x)) return;
  if (d.count > Kinds::kMaxDeepCells - 1 || engine::Random::Range(0, 2) != 1) {
    engine::SceneObject* obstacle = lane.PlaceObstacle(Kinds::kWaterPool, {d.x, kWaterObstacleHeight, d.laneZ}, true);
    if (obstacle && engine::IsCopyName(obstacle->name, Kinds::kLog)) {
      obstacle->transform.Translate(kLogShift);
      static const engine::Quat kLogTurn = engine::EulerDegrees(0.0f, kLogTurnDegrees, 0.0f);
      obstacle->transform.SetRotation(kLogTurn);
      lane.DressCoveredCell(++d.k);  // the log lies over the next cell too, which stays solid and empty
    }
    return;
  }
  lane.MakeDeep(d.k);
  ++d.count;
}

void ClearWater(TileGenerator& lane) { lane.RestoreDeepCells(); }

}  // namespace

LaneKind StandardLaneKinds::Road() {
  return {.name = "Road",
          .pool = kCarPool,
          .dressCell = DressRoadCell,
          .crossing = {.obstaclesBlock = false, .traffic = true}};  // its one obstacle is the traffic
}

LaneKind StandardLaneKinds::Grass() {
  return {
      .name = "Grass", .pool = kGrassPool, .dressCell = DressGrassCell, .openCell = OpenGrassCell, .clear = ClearGrass};
}

LaneKind StandardLaneKinds::Water() {
  return {.name = "Water",
          .pool = kWaterPool,
          .dressCell = DressWaterCell,
          .clear = ClearWater,
          .crossing = {.obstaclesBlock = false}};  // its pads and logs float: the cells under them bear a hop
}

LaneKind StandardLaneKinds::Train() { return {.name = "Train"}; }

const LaneKind* StandardLaneKinds::Find(TypeOfTile type) {
  static const std::array<LaneKind, 4> kinds = {Road(), Grass(), Water(), Train()};
  const auto index = static_cast<std::size_t>(type);
  return index < kinds.size() ? &kinds[index] : nullptr;
}

}  // namespace Velloran
