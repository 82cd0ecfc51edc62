// The authored world as the gameplay scenes build it: its start-up, a
// character dropping through deep water, and steady play through the input
// queue that makes nothing after the start-up.
#include <gmock/gmock.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "content/audio/GameAudio.h"
#include "content/world/LayerMatrix.h"
#include "content/world/WorldContent.h"
#include "content/world/WorldTuning.h"
#include "engine/render/RenderGroup.h"
#include "game/world/MovableObstacleBehaviour.h"
#include "game/world/ObstacleSpawnerManager.h"
#include "game/world/Playfield.h"
#include "game/world/TerrainGenerator.h"
#include "game/world/TileData.h"
#include "game/world/TileGenerator.h"
#include "tests/game/match/CharacterScene.h"

using namespace engine;
using testing_support::CharacterTest;
using testing_support::ScopedJoin;
using Velloran::TerrainGenerator;
using Velloran::TileGenerator;

namespace {

class WorldContentTest : public CharacterTest {
 protected:
  TerrainGenerator& Build(const Template* pickup = nullptr) {
    content::ApplyLayerMatrix();
    content::BuildWorld(World(), {.pickupTemplate = pickup});
    World().RunFrames(1);
    TerrainGenerator* g = World().FindObjectOfType<TerrainGenerator>();
    EXPECT_NE(g, nullptr);
    return *g;
  }
  SceneObject* Find(std::string_view name) {
    for (Transform* r : World().Roots()) {
      if (r->Object().name == name) return &r->Object();
    }
    return nullptr;
  }
  int Copies(std::string_view spawner, std::string_view name) {
    int n = 0;
    for (Transform* s : Find("ObstacleSpawnerManager")->transform.Children()) {
      if (s->Object().name != spawner) continue;
      for (Transform* c : s->Children()) n += c->Object().name == name;
    }
    return n;
  }
};

TEST_F(WorldContentTest, TheWorldStartsWithItsRingSpawnersAndLava) {
  const content::WorldTuning& t = content::kWorldTuning;
  TerrainGenerator& g = Build();
  EXPECT_EQ(g.Pool()->Size(), t.laneCount);
  EXPECT_EQ(g.GetTransform().Child(0).ChildCount(), t.laneWidth);
  EXPECT_GT(Copies("GrassPool", "Arbol1(Clone)"), 0);
  EXPECT_GT(Copies("WaterPool", "Tronco(Clone)"), 0);
  EXPECT_EQ(Find("ObstacleSpawnerManager")->transform.ChildCount(), 3);
  EXPECT_EQ(Find("PowerUpSpawner"), nullptr) << "no pickup template: no pickups";
  EXPECT_EQ(Find("Lava")->transform.Position().z, t.lavaFrontZ);
  EXPECT_FALSE(Logged("warning"));
}

TEST_F(WorldContentTest, APickupTemplateBringsThePickupSpawner) {
  Template pickup{.name = "Pickup"};
  Build(&pickup);
  ASSERT_NE(Find("PowerUpSpawner"), nullptr);
  EXPECT_EQ(Find("PowerUpSpawner")->transform.ChildCount(), 5);
}

// Lays lanes until one is water with a deep cell in the playfield; returns that cell.
SceneObject* LayUntilDeepWater(World& world) {
  for (int hop = 16; hop < 400; ++hop) {
    Velloran::PlayerMovement::OnJump.Raise(hop);
    world.RunFrames(1);
    std::vector<TileGenerator*> lanes;
    world.FindObjectsOfType(lanes);
    for (TileGenerator* lane : lanes) {
      for (const auto& ref : lane->DeepWaters()) {
        SceneObject* cell = ref.Get();
        if (cell && std::fabs(cell->transform.Position().x) < 5.0f) return cell;
      }
    }
  }
  return nullptr;
}

TEST_F(WorldContentTest, ACharacterDropsThroughDeepWaterWithASplash) {
  Build();
  SceneObject* deep = LayUntilDeepWater(World());
  ASSERT_NE(deep, nullptr);
  const Vec3 at = deep->transform.Position();
  MakeCharacter({at.x, testing_support::kRestHeight, at.z});
  World().RunFrames(120);
  EXPECT_EQ(character.Get(), nullptr) << "fallen below the height limit and gone";
  EXPECT_EQ(Posts(content::Sounds().splash.name.c_str()), 1);
}

// Lanes laid by hops and by the timer for a while: lanes re-dressed, vehicles driving,
// and not a single object made or destroyed.
TEST_F(WorldContentTest, SteadyPlayMakesNothingAfterTheStartUp) {
  TerrainGenerator& g = Build();
  const std::size_t objects = World().ObjectCount();
  int laid = 0;
  ScopedJoin<SceneObject&> count(TerrainGenerator::OnTileChange, [&](SceneObject&) { ++laid; });
  for (int hop = 15; hop < 200; ++hop) {
    Velloran::PlayerMovement::OnJump.Raise(hop);
    World().RunFrames(4);
  }
  EXPECT_GE(laid, 200 - 15 - 1);
  EXPECT_EQ(World().ObjectCount(), objects);
  float z = g.GetTransform().Child(0).Position().z;
  for (Transform* lane : g.GetTransform().Children()) {
    EXPECT_EQ(lane->Position().z, z);
    z += 1.0f;
  }
}

}  // namespace

namespace {

TEST_F(WorldContentTest, TheCamerasTestALaneByItsBox) {
  TerrainGenerator& g = Build();
  auto* group = g.GetTransform().Child(3).Object().GetComponent<RenderGroup>();
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->MemberCount(), content::kWorldTuning.laneWidth + 1) << "its cells and its shadow sheet";
}

}  // namespace

namespace {

// What a bot reads of each lane kind to cross it holds of the lanes the kind
// dresses: where its obstacles block, each one refuses a hop (a solid collider
// on the obstacles' layer, as the hop's sweep sees it) and none drives; where
// they do not, none refuses a hop; and its lanes carry traffic just when the
// kind says vehicles run along it.
TEST_F(WorldContentTest, EachLaneKindsCrossingFactsHoldOfTheLanesItDresses) {
  struct Seen {
    int lanes = 0, blocking = 0, open = 0, traffic = 0;
  };
  std::map<std::string, Seen> seen;
  Build();
  for (int hop = 16; hop < 200; ++hop) {
    Velloran::PlayerMovement::OnJump.Raise(hop);
    World().RunFrames(1);
    std::vector<TileGenerator*> lanes;
    World().FindObjectsOfType(lanes);
    for (const TileGenerator* lane : lanes) {
      ASSERT_NE(lane->Kind(), nullptr);
      Seen& s = seen[lane->Kind()->name];
      ++s.lanes;
      for (const auto& ref : lane->Obstacles()) {
        SceneObject* obstacle = ref.Get();
        if (!obstacle) continue;
        std::vector<Collider*> colliders;
        obstacle->GetComponentsInChildren(colliders);
        const bool blocks = std::any_of(colliders.begin(), colliders.end(), [](const Collider* c) {
          return !c->IsTrigger() && c->Object().layer == Playfield::Layer::Obstacles;
        });
        ++(blocks ? s.blocking : s.open);
        s.traffic += obstacle->GetComponent<MovableObstacleBehaviour>() != nullptr;
      }
    }
  }
  const Velloran::TileData& kinds = *World().FindObjectOfType<TerrainGenerator>()->tileData;
  ASSERT_EQ(kinds.Kinds().size(), 4u);
  for (const Velloran::LaneKind& kind : kinds.Kinds()) {
    SCOPED_TRACE(kind.name);
    const Seen& s = seen[kind.name];
    ASSERT_GT(s.lanes, 0) << "no lane of the kind was laid";
    if (kind.crossing.obstaclesBlock) {
      EXPECT_EQ(s.open, 0) << "an obstacle the bot would walk round lets a hop through";
    } else {
      EXPECT_EQ(s.blocking, 0) << "an obstacle the bot would hop into refuses the hop";
    }
    EXPECT_EQ(kind.crossing.traffic, s.traffic > 0);
  }
}

}  // namespace
