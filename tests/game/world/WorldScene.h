#pragma once
// Small worlds for the world-generation tests: a spawner manager with
// "CarPool", "GrassPool" and "WaterPool" over bare templates (named as the
// lane rules expect), tile looks of 3 or 4 kinds, a terrain generator, and
// loose lanes that a test recycles and re-dresses by hand.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "game/world/ObstacleSpawnerManager.h"
#include "game/world/ObstaclesSpawner.h"
#include "game/world/PowerUpSpawner.h"
#include "game/world/StandardLaneKinds.h"
#include "game/world/TerrainGenerator.h"
#include "game/world/TileGenerator.h"
#include "tests/support/TestWorld.h"

namespace testing_support {

class WorldSceneTest : public WorldTest {
 protected:
  WorldSceneTest() {
    pickup.name = "Pickup";
    for (int i = 0; i < 4; ++i) {
      auto mesh = std::make_shared<engine::Mesh>("Kind" + std::to_string(i));
      looks.tileObjects.push_back({.mesh = {mesh}, .material = {engine::Material::Make("Kind")}});
    }
    lane.build = [](engine::SceneObject& o) { o.AddComponent<Velloran::TileGenerator>(); };
    Velloran::TileGenerator::lastPowerUpPositionZ = 0;
  }

  // The three spawners, each with the templates the rules know and an ordinary one.
  ObstacleSpawnerManager& MakeManager(int size = 200) {
    ObstacleSpawnerManager* made = nullptr;
    World().Build([&] {
      engine::SceneObject& m = World().CreateObject("Manager");
      made = &m.AddComponent<ObstacleSpawnerManager>();
      AddSpawner(m, Velloran::StandardLaneKinds::kCarPool, {&traffic}, size);
      AddSpawner(m, Velloran::StandardLaneKinds::kGrassPool, {&tree, &bigTree}, size);
      AddSpawner(m, Velloran::StandardLaneKinds::kWaterPool, {&pad, &log}, size);
    });
    return *made;
  }
  Velloran::ObstaclesSpawner& AddSpawner(engine::SceneObject& manager, const char* name,
                                         std::vector<const engine::Template*> obs, int size) {
    engine::SceneObject& o = World().CreateObject(name, &manager.transform);
    o.AddComponent<Velloran::ObjectPool>();
    auto& spawner = o.AddComponent<Velloran::ObstaclesSpawner>();
    spawner.obs = std::move(obs);
    spawner.maxSize = size;
    return spawner;
  }
  // A pickup spawner; its pool fills before the first frame.
  void MakePickups() {
    World().Build([&] {
      engine::SceneObject& o = World().CreateObject("PowerUpSpawner");
      o.AddComponent<Velloran::ObjectPool>();
      o.AddComponent<Velloran::PowerUpSpawner>().pu = &pickup;
    });
    World().RunFrames(1);
  }

  // Tile looks with the first `kinds` entries (road, grass, water, rails).
  const Velloran::TileData& Looks(int kinds) {
    shortLooks.tileObjects.assign(looks.tileObjects.begin(), looks.tileObjects.begin() + kinds);
    return kinds == 4 ? looks : shortLooks;
  }

  // A loose lane at `z`, built and dressed as the terrain generator's start-up does.
  Velloran::TileGenerator& MakeLane(int width, float z, int kinds = 4) {
    engine::SceneObject& o = World().Instantiate(lane);
    o.transform.SetPosition({0.0f, 0.0f, z});
    auto& tile = *o.GetComponent<Velloran::TileGenerator>();
    tile.SetTileWidth(width);
    tile.GenerateTile();
    tile.SetTileData(&Looks(kinds));
    tile.UpdateFirstTileData();
    return tile;
  }
  // One recycling as the terrain generator makes it: announced, moved to `z`, dressed
  // again with the clock's millisecond at `ms`.
  void Redress(Velloran::TileGenerator& tile, float z, int ms) {
    Velloran::TerrainGenerator::OnTileChange.Raise(tile.Object());
    tile.GetTransform().SetPosition({0.0f, 0.0f, z});
    World().time.clockEpochMs = ms - static_cast<std::int64_t>(World().time.realTime * 1000.0);
    tile.UpdateTileData();
  }

  Velloran::TerrainGenerator& MakeTerrain(int count, int width, int kinds = 4) {
    Velloran::TerrainGenerator* made = nullptr;
    World().Build([&] {
      lava = &World().CreateObject("Lava");
      engine::SceneObject& o = World().CreateObject("Terrain");
      auto& g = o.AddComponent<Velloran::TerrainGenerator>();
      g.maxTerrainCount = count;
      g.tileWidth = width;
      g.terrainPref = &lane;
      g.tileData = &Looks(kinds);
      g.lava = *lava;
      made = &g;
    });
    World().RunFrames(1);  // the start-up runs before the first frame
    return *made;
  }

  // The lanes in ring order, furthest behind first.
  std::vector<engine::SceneObject*> Lanes(const Velloran::TerrainGenerator& g) {
    std::vector<engine::SceneObject*> out;
    for (engine::Transform* t : g.GetTransform().Children()) out.push_back(&t->Object());
    return out;
  }

  engine::Template tree{.name = "Tree"};
  engine::Template bigTree{.name = std::string(Velloran::StandardLaneKinds::kBigTree)};
  engine::Template pad{.name = "Pad"};
  engine::Template log{.name = std::string(Velloran::StandardLaneKinds::kLog)};
  engine::Template traffic{.name = "Traffic"};
  engine::Template pickup;
  engine::Template lane{.name = "Lane"};
  Velloran::TileData looks;
  Velloran::TileData shortLooks;
  engine::SceneObject* lava = nullptr;
};

}  // namespace testing_support
