#include "game/world/TerrainGenerator.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/world/HopEvents.h"
#include "game/world/TileGenerator.h"

namespace Velloran {

namespace {
constexpr float kFirstTimedLane = 10.0f;  // seconds of game time before the ring grows by itself
constexpr float kTimedLaneEvery = 1.0f;
constexpr const char* kSpawnOneTile = "SpawnOneTile";
}  // namespace

void TerrainGenerator::OnCreate() {
  // The generator keeps its lanes in the pool on its own object: adding one adds the other.
  if (!Object().GetComponent<ObjectPool>()) Object().AddComponent<ObjectPool>();
}

void TerrainGenerator::BeforeFirstFrame() {
  DefineOperation(kSpawnOneTile, [this] { SpawnOneTile(); });
  InvokeRepeating(kSpawnOneTile, kFirstTimedLane, kTimedLaneEvery);
  jumpJoin = HopEvents::OnJump.Join([this](int playerZ) { CheckSpawnTerrain(playerZ); });
  // A new match spaces its pickups from its own start.
  TileGenerator::lastPowerUpPositionZ = 0;

  pool = Object().GetComponent<ObjectPool>();
  ObjectPool* lanes = pool.Get();
  if (!terrainPref || maxTerrainCount < 1 || !lanes) {
    engine::Log::Warning("TerrainGenerator needs a lane template and a lane count of at least 1: no lanes");
    return;
  }
  lanes->InitPool(*terrainPref, maxTerrainCount);
  for (int i = 0; i < lanes->Size(); ++i) {
    engine::SceneObject* lane = lanes->GetFromPool();
    if (!lane) break;
    lane->transform.SetLocalPosition(currentPosition);
    if (auto* tile = lane->GetComponent<TileGenerator>()) {
      tile->SetTileWidth(tileWidth);
      tile->GenerateTile();
      tile->SetTileData(tileData);
      tile->UpdateFirstTileData();
    }
    lanes->ReturnToPool(*lane, true);
    currentPosition.z += 1.0f;
  }
}

void TerrainGenerator::OnDestroy() { HopEvents::OnJump.Leave(jumpJoin); }

void TerrainGenerator::CheckSpawnTerrain(int playerZ) { StartRoutine(SpawnTerrain(playerZ)); }

engine::Routine TerrainGenerator::SpawnTerrain(int position) {
  const int tilePosition = static_cast<int>(currentPosition.z) - position;
  const int middleOfMap = maxTerrainCount / 2;
  if (tilePosition >= middleOfMap) co_return;
  // The count is fixed now; lanes laid meanwhile by others do not shorten it.
  for (int i = 0; i < middleOfMap - tilePosition; ++i) {
    SpawnOneTile();
    co_await engine::EndOfFrame();
  }
}

void TerrainGenerator::SpawnOneTile() {
  ObjectPool* lanes = pool.Get();
  if (!lanes || lanes->Size() == 0) return;
  engine::SceneObject* lane = lanes->GetFromPool();
  if (!lane) return;
  OnTileChange.Raise(*lane);
  const engine::Vec3 at = lane->transform.Position();
  lane->transform.SetPosition({at.x, at.y, at.z + static_cast<float>(maxTerrainCount)});
  currentPosition.z += 1.0f;
  if (auto* tile = lane->GetComponent<TileGenerator>()) tile->UpdateTileData();
  if (engine::SceneObject* edge = lava.Get()) edge->transform.Translate({0.0f, 0.0f, 1.0f});
  lanes->ReturnToPool(*lane, true);
}

}  // namespace Velloran
