// The world of a gameplay scene, authored: the lane template and its looks,
// the spawners' templates, the traffic and the lava.
#include "content/world/WorldContent.h"

#include <array>
#include <memory>
#include <vector>

#include "content/audio/GameAudio.h"
#include "content/world/LaneKinds.h"
#include "content/world/WorldLooks.h"
#include "content/world/WorldTuning.h"
#include "engine/core/Core.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "game/world/CarBehaviour.h"
#include "game/world/MovableObstacleBehaviour.h"
#include "game/world/ObstacleSpawnerManager.h"
#include "game/world/ObstaclesSpawner.h"
#include "game/world/Playfield.h"
#include "game/world/PowerUpSpawner.h"
#include "game/world/StandardLaneKinds.h"
#include "game/world/TerrainGenerator.h"
#include "game/world/TileGenerator.h"

namespace content {

namespace {

using engine::SceneObject;
using engine::Template;
using engine::Vec3;
using Velloran::StandardLaneKinds;

void AddLook(SceneObject& o, const std::shared_ptr<engine::Mesh>& mesh,
             const std::shared_ptr<engine::Material>& material) {
  o.AddComponent<engine::MeshHolder>(mesh);
  o.AddComponent<engine::MeshRenderer>(material);
}

// A blocker on the obstacle layer: hops into it are refused.
Template Tree(std::string_view name, std::shared_ptr<engine::Mesh> mesh, Vec3 size) {
  return Template{
      .name = std::string(name), .layer = Playfield::Layer::Obstacles, .build = [mesh, size](SceneObject& o) {
        AddLook(o, mesh, GetWorldLooks().world);
        o.AddComponent<engine::BoxCollider>(engine::BoxColliderDef{.center = {0, size.y / 2.0f, 0}, .size = size});
      }};
}

// Water obstacles are looks only: the cell under them is the ground a character stands on.
Template Floating(std::string_view name, std::shared_ptr<engine::Mesh> mesh) {
  return Template{.name = std::string(name),
                  .build = [mesh](SceneObject& o) { AddLook(o, mesh, GetWorldLooks().world); }};
}

SceneObject& Vehicle(SceneObject& traffic, const char* name, const std::shared_ptr<engine::Mesh>& mesh, int paint,
                     Vec3 triggerSize, bool westward) {
  SceneObject& v = traffic.GetWorld().CreateObject(name, &traffic.transform);
  v.layer = Playfield::Layer::Vehicles;
  if (westward) v.transform.SetLocalRotation(engine::EulerDegrees(0.0f, 180.0f, 0.0f));
  v.AddComponent<engine::MeshHolder>(mesh);
  v.AddComponent<engine::MeshRenderer>(GetWorldLooks().paints[paint]);
  v.AddComponent<engine::BoxCollider>(
      engine::BoxColliderDef{.center = {0, 0.9f, 0}, .size = triggerSize, .isTrigger = true});
  auto& car = v.AddComponent<CarBehaviour>();
  car.enableSfx = Sounds().carEngine;
  car.visibleSfx = Sounds().carHorn;
  car.triggerEnterSfx = Sounds().carHit;
  return v;
}

// A road's traffic: a car and a truck of one paint taking turns along a path across the lane.
Template Traffic(const char* name, int paint, bool westward) {
  return Template{
      .name = name, .build = [paint, westward](SceneObject& o) {
        const WorldTuning& t = kWorldTuning;
        const float from = westward ? t.pathHalfLength : -t.pathHalfLength;
        engine::World& world = o.GetWorld();
        SceneObject& start = world.CreateObject("Start", &o.transform);
        start.transform.SetLocalPosition({from, 0, 0});
        SceneObject& end = world.CreateObject("End", &o.transform);
        end.transform.SetLocalPosition({-from, 0, 0});
        SceneObject& car = Vehicle(o, "Car", GetWorldLooks().car, paint, {1.55f, 0.7f, 0.75f}, westward);
        SceneObject& truck = Vehicle(o, "Truck", GetWorldLooks().truck, paint, {2.5f, 0.8f, 0.8f}, westward);
        // Both wait at the start, beyond the lane's last cells, until their turn.
        car.transform.SetLocalPosition({from, 0, 0});
        truck.transform.SetLocalPosition({from, 0, 0});
        auto& movement = o.AddComponent<MovableObstacleBehaviour>();
        movement.initPos = start;
        movement.endPos = end;
        movement.obstacles = {car, truck};
        movement.minDuration = t.tripMinSeconds;
        movement.maxDuration = t.tripMaxSeconds;
      }};
}

// Made in place once per run: the spawners' lists point at the templates beside them.
struct WorldTemplates {
  WorldTemplates();
  WorldTemplates(const WorldTemplates&) = delete;
  WorldTemplates& operator=(const WorldTemplates&) = delete;

  Template lane;
  Template treeSmall = Tree("TreeSmall", GetWorldLooks().treeSmall, {0.7f, 1.1f, 0.7f});
  Template treeTall = Tree("TreeTall", GetWorldLooks().treeTall, {0.75f, 1.6f, 0.75f});
  Template treeRound = Tree("TreeRound", GetWorldLooks().treeRound, {0.75f, 1.1f, 0.75f});
  Template bigTree = Tree(StandardLaneKinds::kBigTree, GetWorldLooks().bigTree, {2.7f, 1.8f, 0.8f});
  Template log = Floating(StandardLaneKinds::kLog, GetWorldLooks().log);
  Template lilyPad = Floating("LilyPad", GetWorldLooks().lilyPad);
  std::array<Template, 4> traffic = {Traffic("TrafficEast", 0, false), Traffic("TrafficWest", 1, true),
                                     Traffic("TrafficEastYellow", 2, false), Traffic("TrafficWestPurple", 3, true)};
  // Listed more than once to set the mix: about one tree in six is the big one.
  std::vector<const Template*> grass = {&treeSmall, &treeTall, &treeRound, &treeSmall, &treeTall, &bigTree};
  std::vector<const Template*> water = {&lilyPad, &log, &lilyPad};
  std::vector<const Template*> cars = {&traffic[0], &traffic[1], &traffic[2], &traffic[3]};
  Velloran::TileData tileData;
};

WorldTemplates::WorldTemplates() {
  lane =
      Template{.name = "Lane", .build = [](SceneObject& o) {
                 o.AddComponent<Velloran::TileGenerator>();
                 // The cameras test a lane's cells and its shadow sheet together, by the lane's box:
                 // the group comes first, so that the sheet joins it.
                 const float half = static_cast<float>(kWorldTuning.laneWidth) / 2.0f;
                 o.AddComponent<engine::RenderGroup>(engine::Bounds{{-half, -0.6f, -0.5f}, {half + 1.0f, 0.7f, 0.5f}});
                 // On the lane itself, not a child: the lane's children are its cells.
                 AddLook(o, GetWorldLooks().laneShadowSheet, GetWorldLooks().shadowCatcher);
                 o.GetComponent<engine::MeshRenderer>()->castShadows = false;
               }};
  RegisterLaneKinds(tileData);
}

const WorldTemplates& Templates() {
  static const WorldTemplates templates;
  return templates;
}

// Trees and water obstacles lie along the whole ring and nothing listens for their coming
// into view: their pools hold them in one group whose box reaches as far as the ring ever goes.
// Traffic is tested vehicle by vehicle, for the horn.
void AddSpawner(SceneObject& manager, const char* name, const std::vector<const Template*>& obs, int size,
                bool grouped) {
  SceneObject& o = manager.GetWorld().CreateObject(name, &manager.transform);
  if (grouped) {
    constexpr float kFar = 1.0e7f;
    o.AddComponent<engine::RenderGroup>(engine::Bounds{{-kFar, -kFar, -kFar}, {kFar, kFar, kFar}});
  }
  o.AddComponent<Velloran::ObjectPool>();
  auto& spawner = o.AddComponent<Velloran::ObstaclesSpawner>();
  spawner.obs = obs;
  spawner.maxSize = size;
}

}  // namespace

void BuildWorld(engine::World& world, const WorldSetup& setup) {
  const WorldTuning& t = kWorldTuning;
  const WorldTemplates& w = Templates();
  // One batch: the spawners are all there when the manager collects them on creation.
  world.Build([&] {
    SceneObject& manager = world.CreateObject("ObstacleSpawnerManager");
    manager.AddComponent<ObstacleSpawnerManager>();
    AddSpawner(manager, StandardLaneKinds::kCarPool, w.cars, t.carPoolSize, false);
    AddSpawner(manager, StandardLaneKinds::kGrassPool, w.grass, t.grassPoolSize, true);
    AddSpawner(manager, StandardLaneKinds::kWaterPool, w.water, t.waterPoolSize, true);

    if (setup.pickupTemplate) {
      SceneObject& pickups = world.CreateObject("PowerUpSpawner");
      pickups.AddComponent<Velloran::ObjectPool>();
      pickups.AddComponent<Velloran::PowerUpSpawner>().pu = setup.pickupTemplate;
    }

    SceneObject& lava = world.CreateObject("Lava");
    lava.transform.SetPosition({0.0f, 0.0f, t.lavaFrontZ});
    AddLook(lava, LavaLook(), GetWorldLooks().lavaGlow);
    lava.GetComponent<engine::MeshRenderer>()->castShadows = false;

    SceneObject& terrain = world.CreateObject("TerrainGenerator");  // at the origin, as the lane rules expect
    terrain.AddComponent<Velloran::ObjectPool>();
    auto& generator = terrain.AddComponent<Velloran::TerrainGenerator>();
    generator.maxTerrainCount = t.laneCount;
    generator.tileWidth = t.laneWidth;
    generator.terrainPref = &w.lane;
    generator.tileData = &w.tileData;
    generator.lava = lava;
  });
}

}  // namespace content
