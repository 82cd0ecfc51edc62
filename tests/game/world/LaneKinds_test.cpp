// Lane kinds as descriptions: the standard four registered by description dress
// their lanes exactly as a tile data of looks alone does, draw for draw, and a
// fifth kind, described here and nowhere in the game, is drawn, dressed from its
// own pool and cleared like the others.
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/world/LaneKind.h"
#include "game/world/StandardLaneKinds.h"
#include "tests/game/world/WorldScene.h"

using namespace engine;
using testing_support::WorldSceneTest;
using Velloran::LaneDressing;
using Velloran::LaneKind;
using Velloran::StandardLaneKinds;
using Velloran::TileData;
using Velloran::TileGenerator;

namespace {

constexpr int kSeeds = 1000;
constexpr TypeOfTile kRocks = static_cast<TypeOfTile>(4);
constexpr const char* kRockPool = "RockPool";

// A field of rocks: one on every fourth playfield cell, from a pool of its own.
int rockClears = 0;
void DressRockCell(TileGenerator& lane, LaneDressing& d) {
  if (d.x >= -8.0f && d.x <= 8.0f && std::fmod(d.x, 4.0f) == 0.0f) {
    lane.PlaceObstacle(kRockPool, {d.x, 0.5f, d.laneZ}, false);
  }
}
void ClearRocks(TileGenerator&) { ++rockClears; }

struct Dressed {
  TypeOfTile type;
  std::vector<std::string> names;
  std::vector<Vec3> positions;
  std::size_t deep;
  bool operator==(const Dressed&) const = default;
};

class LaneKindsTest : public WorldSceneTest {
 protected:
  LaneKindsTest() { rockClears = 0; }

  // The standard four with the fixture's looks, then the kinds given.
  TileData& Registered(std::vector<LaneKind> more = {}) {
    std::vector<LaneKind> kinds = {StandardLaneKinds::Road(), StandardLaneKinds::Grass(), StandardLaneKinds::Water(),
                                   StandardLaneKinds::Train()};
    for (std::size_t t = 0; t < kinds.size(); ++t) kinds[t].looks = looks.tileObjects[t];
    kinds.insert(kinds.end(), more.begin(), more.end());
    for (const LaneKind& kind : kinds) registered.Register(kind);
    return registered;
  }
  LaneKind Rocks() {
    return {.name = "Rocks",
            .looks = {.mesh = {rockMesh}, .material = {Material::Make("Rocks")}},
            .pool = kRockPool,
            .dressCell = DressRockCell,
            .clear = ClearRocks};
  }
  // The manager with the three standard spawners over the given templates, and the rock pool.
  void MakeSpawners(const Template& tree, const Template& water, int size = 200) {
    World().Build([&] {
      SceneObject& m = World().CreateObject("Manager");
      m.AddComponent<ObstacleSpawnerManager>();
      AddSpawner(m, StandardLaneKinds::kCarPool, {&traffic}, size);
      AddSpawner(m, StandardLaneKinds::kGrassPool, {&tree}, size);
      AddSpawner(m, StandardLaneKinds::kWaterPool, {&water}, size);
      AddSpawner(m, kRockPool, {&rock}, size);
    });
  }
  // Dresses `plain`, then `other`, at the place and seed of step `ms`: the same
  // obstacles from the same draws, in the same order.
  void ExpectDressedAlike(TileGenerator& plain, TileGenerator& other, int ms) {
    const float z = 10.0f + static_cast<float>(ms);
    TileGenerator::lastPowerUpPositionZ = 0;
    Redress(plain, z, ms);
    const Dressed expected = Of(plain);
    const float after = Random::Value();
    Velloran::TerrainGenerator::OnTileChange.Raise(plain.Object());  // its obstacles back, for the other lane
    TileGenerator::lastPowerUpPositionZ = 0;
    Redress(other, z, ms);
    ASSERT_EQ(Of(other), expected) << "ms " << ms;
    ASSERT_EQ(Random::Value(), after) << "the same draws, in the same order, ms " << ms;
  }
  static Dressed Of(const TileGenerator& lane) {
    Dressed d{lane.Type(), {}, {}, lane.DeepWaters().size()};
    for (const auto& ref : lane.Obstacles()) {
      const SceneObject* o = ref.Get();
      d.names.push_back(o ? o->name : "none");
      d.positions.push_back(o ? o->transform.Position() : Vec3(0.0f));
    }
    return d;
  }

  std::shared_ptr<Mesh> rockMesh = std::make_shared<Mesh>("Rock");
  Template rock{.name = "Rock"};
  TileData registered;
};

// Each pool holds copies of one template, so both lanes get the same obstacles
// whatever copies the pool hands out; the second row makes every tree big and every
// water obstacle a log, to run the covering rules.
TEST_F(LaneKindsTest, TheStandardKindsByDescriptionDressAsLooksAloneDo) {
  struct Row {
    const Template* tree;
    const Template* water;
  };
  for (const Row& row : {Row{&tree, &pad}, Row{&bigTree, &log}}) {
    SCOPED_TRACE(row.tree->name);
    MakeSpawners(*row.tree, *row.water);
    TileGenerator& plain = MakeLane(34, 1.0f);
    TileGenerator& described = MakeLane(34, 2.0f);
    described.SetTileData(&Registered());
    for (int ms = 0; ms < kSeeds; ++ms) ASSERT_NO_FATAL_FAILURE(ExpectDressedAlike(plain, described, ms));
    registered = TileData();
  }
}

TEST_F(LaneKindsTest, AFifthKindIsDrawnDressedAndClearedByItsDescription) {
  MakeSpawners(tree, pad);
  TileGenerator& lane = MakeLane(34, 1.0f);
  lane.SetTileData(&Registered({Rocks()}));
  ASSERT_EQ(registered.TileObjects().size(), 5u);
  int rockLanes = 0;
  std::vector<Ref<SceneObject>> lastRocks;
  for (int ms = 0; ms < kSeeds; ++ms) {
    const int clearsBefore = rockClears;
    const bool wasRocks = lane.Type() == kRocks;
    Redress(lane, 10.0f + static_cast<float>(ms), ms);
    EXPECT_EQ(rockClears, clearsBefore + (wasRocks ? 1 : 0)) << "its clear rule runs once per rock lane recycled";
    for (const auto& r : lastRocks) EXPECT_FALSE(r->ActiveSelf()) << "a rock left out after its lane was recycled";
    lastRocks.clear();
    if (lane.Type() != kRocks) continue;
    ++rockLanes;
    ASSERT_NE(lane.Kind(), nullptr);
    EXPECT_STREQ(lane.Kind()->name, "Rocks");
    const Dressed d = Of(lane);
    EXPECT_THAT(d.names, testing::Each(std::string("Rock(Clone)")));
    std::vector<float> xs;
    for (const Vec3& p : d.positions) xs.push_back(p.x);
    EXPECT_THAT(xs, testing::ElementsAre(-8.0f, -4.0f, 0.0f, 4.0f, 8.0f));
    for (Transform* c : lane.GetTransform().Children())
      EXPECT_EQ(c->Object().GetComponent<MeshHolder>()->mesh, rockMesh);
    lastRocks = lane.Obstacles();
  }
  EXPECT_NEAR(rockLanes, kSeeds / 5, kSeeds / 20) << "one kind among five";
}

// A deep cell shows its kind's deep look, and only while it is deep: the look is
// set without a draw, so the lane is dressed as one without a deep look is.
TEST_F(LaneKindsTest, DeepCellsShowTheDeepLookWithoutADraw) {
  MakeSpawners(tree, pad);
  TileGenerator& plain = MakeLane(34, 1.0f);
  TileGenerator& shown = MakeLane(34, 2.0f);
  plain.SetTileData(&Registered());
  const auto deepMesh = std::make_shared<Mesh>("Deep");
  TileData withDeep;
  for (std::size_t t = 0; t < registered.TileObjects().size(); ++t) {
    LaneKind kind = *registered.Kind(static_cast<TypeOfTile>(t));
    if (static_cast<TypeOfTile>(t) == TypeOfTile::WATER) kind.deepLooks = {.mesh = {deepMesh}};
    withDeep.Register(kind);
  }
  shown.SetTileData(&withDeep);
  int deepLanes = 0;
  for (int ms = 0; ms < kSeeds; ++ms) {
    ASSERT_NO_FATAL_FAILURE(ExpectDressedAlike(plain, shown, ms));
    std::vector<const SceneObject*> deep;
    for (const auto& ref : shown.DeepWaters()) deep.push_back(ref.Get());
    deepLanes += deep.empty() ? 0 : 1;
    for (Transform* c : shown.GetTransform().Children()) {
      const bool isDeep = std::find(deep.begin(), deep.end(), &c->Object()) != deep.end();
      ASSERT_EQ(c->Object().GetComponent<MeshHolder>()->mesh == deepMesh, isDeep) << "ms " << ms;
    }
  }
  EXPECT_GT(deepLanes, kSeeds / 8) << "deep water was dressed";
}

// A tile data of looks alone still has its four standard kinds, and nothing beyond.
TEST_F(LaneKindsTest, LooksAloneStandForTheStandardKinds) {
  TileData data;
  data.tileObjects.assign(5, looks.tileObjects.front());
  EXPECT_STREQ(data.Kind(TypeOfTile::ROAD)->pool, StandardLaneKinds::kCarPool);
  EXPECT_STREQ(data.Kind(TypeOfTile::WATER)->pool, StandardLaneKinds::kWaterPool);
  EXPECT_EQ(data.Kind(TypeOfTile::TRAIN)->pool, nullptr);
  EXPECT_EQ(data.Kind(kRocks), nullptr);
}

}  // namespace
