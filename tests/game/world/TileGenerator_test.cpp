// The lane rules, as statistics over many seeded re-dressings: every
// millisecond of the clock gives one seed, so the thousand seeds below are all
// the lanes a kind of dressing can produce.
#include <gmock/gmock.h>

#include <cmath>
#include <map>

#include "game/world/Playfield.h"
#include "tests/game/world/WorldScene.h"

using namespace engine;
using testing_support::WorldSceneTest;
using Velloran::TileGenerator;

namespace {

// Dresses lanes from chosen seeds and holds what stands on them against the rules of their kind. A
// new lane draws from the seed set just before it is made, while a re-dressing takes its seed from
// the clock's millisecond. Content turns the obstacles into plain values, which the grass and
// water checks sort by cell. The place of the last pickup is static and passes from one dressing
// to the next, so a test where pickups would disturb the result sets it first. The manager has to
// exist before a lane that needs obstacles, because the lane is dressed as it is made.
constexpr int kSeeds = 1000;

// A copy of the values, so a check does not depend on an obstacle that may be handed back and
// placed elsewhere.
struct Placed {
  std::string name;
  Vec3 position;
  float yawDegrees;
};

class LaneTest : public WorldSceneTest {
 protected:
  std::vector<Placed> Content(const TileGenerator& tile) {
    std::vector<Placed> out;
    for (const auto& ref : tile.Obstacles()) {
      SceneObject* o = ref.Get();
      // A reference can outlast its object, so the result may be shorter than the lane's own list.
      if (!o) continue;
      out.push_back({o->name, o->transform.Position(), ToEulerDegrees(o->transform.Rotation()).y});
    }
    return out;
  }
  std::vector<float> CellXs(const TileGenerator& tile) {
    std::vector<float> xs;
    // World places, in child order, so the first and last values are the two ends of the lane.
    for (Transform* c : tile.GetTransform().Children()) xs.push_back(c->Position().x);
    return xs;
  }
  bool IsDeep(const TileGenerator& tile, float x) {
    for (Transform* c : tile.GetTransform().Children()) {
      // Exact comparison holds because the callers pass an x read from the same cells. No match
      // counts as not deep.
      if (c->Position().x == x) return c->Object().GetComponent<BoxCollider>()->IsTrigger();
    }
    return false;
  }
  // The lane's content by cell: the x a tree or a water obstacle was placed at.
  static float PlacedAt(const Placed& p) {
    // Rounding to the half also takes away the float error of the subtraction: 3.4 - 0.4 comes
    // back as 3 exactly.
    const auto half = [](float x) { return std::round(x * 2.0f) / 2.0f; };  // cells stand on half units at most
    if (p.name == "Arbol1(Clone)") return half(p.position.x - 1.0f);        // moved +1 in later dressings
    // A log stands 0.4 to the right of its cell, because it lies over that cell and the next.
    if (p.name == "Tronco(Clone)") return half(p.position.x - 0.4f);
    return half(p.position.x);
  }
};

TEST_F(LaneTest, CellsAreCentredNamedAndOnWholeUnitsForAnEvenWidth) {
  TileGenerator& even = MakeLane(34, 3.0f);
  const std::vector<float> xs = CellXs(even);
  ASSERT_EQ(xs.size(), 34u);
  // The cells run from -width/2 + 1 to width/2, so 34 cells reach from -16 to 17 and 33 cells from
  // -15.5 to 16.5.
  EXPECT_EQ(xs.front(), -16.0f);
  EXPECT_EQ(xs.back(), 17.0f);
  EXPECT_EQ(even.GetTransform().Child(5).Object().name, "5");
  TileGenerator& odd = MakeLane(33, 4.0f);
  const std::vector<float> oddXs = CellXs(odd);
  EXPECT_EQ(oddXs.front(), -15.5f);
  EXPECT_EQ(oddXs.back(), 16.5f);
  int inField = 0;
  for (float x : oddXs) inField += x >= -9.0f && x <= 10.0f;
  // On half units the playfield holds the cells from -8.5 to 9.5, one fewer than the 20 of an even
  // lane.
  EXPECT_EQ(inField, 19);
}

TEST_F(LaneTest, TheStartingLaneHoldsOnlyItsBorderTrees) {
  MakeManager();
  for (int seed = 0; seed < 50; ++seed) {
    // Has to come before the lane is made, since making it already draws the trees.
    Random::InitState(seed);
    TileGenerator& start = MakeLane(34, 0.0f);
    const auto content = Content(start);
    ASSERT_EQ(content.size(), 2u);
    EXPECT_EQ(content[0].position, Vec3(-10.0f, 0.55f, 0.0f));
    EXPECT_EQ(content[1].position.x, 11.0f);
  }
}

// Border trees stand on every grass lane unless a big tree covers the cell at 11;
// a big tree at the left border may have been moved by the big-tree step. Random
// trees stand on playfield cells, one a cell, none on the cells a big tree covers.
void ExpectGrassRules(const std::vector<Placed>& content, float shift, int maxRandom) {
  // The border trees are told by their places and not by the order in which they were set down.
  bool left = false, right = false, rightCovered = false;
  int random = 0;
  std::map<float, int> perCell;
  for (const Placed& p : content) {
    const bool big = p.name == "Arbol1(Clone)";
    const float x = p.position.x;
    EXPECT_EQ(p.position.y, 0.55f);
    if (x == -10.0f || x == 11.0f) {  // a border tree, as placed: turned at random, even a big one
      (x == -10.0f ? left : right) = true;
      // Border trees count neither as random trees nor as holders of a cell.
      continue;
    }
    if (big) {
      EXPECT_EQ(p.yawDegrees, 0.0f) << "a big tree that covers cells loses its random turn";
    }
    // With a shift of 0.2 the border's big tree may stand at -9.8 or -9.6; with a shift of 1 it
    // may stand at -9.
    const float borderMoves = shift < 0.5f ? 2.0f : 1.0f;  // how often the step can reach the border's big tree
    // Has to come before the cell is worked out: a border tree moved to -9 would give cell -10 and
    // be taken for a random tree outside the playfield. A random big tree starts further right, at
    // -8.8 or -8.
    if (big && x > -10.0f && x <= -10.0f + borderMoves * shift + 1e-4f) {
      left = true;
      continue;
    }
    // Takes the shift back off a big tree: one at 4.2 with a shift of 0.2 belongs to cell 4.
    const float cell = std::round(big ? x - shift : x);
    EXPECT_NEAR(cell, big ? x - shift : x, 1e-4f);
    EXPECT_TRUE(cell >= -9.0f && cell <= 10.0f) << "a random tree outside the playfield: " << x;
    ++random;
    ++perCell[cell];
    if (big) {
      // A big tree covers the two cells to its right, so from cell 9 it covers 10 and 11, and from
      // cell 10 it covers 11 and 12. Either way the border cell at 11 is taken.
      if (cell >= 9.0f) rightCovered = true;
      // Covered cells are counted like held ones, so a tree standing under a big one brings its
      // cell to two.
      ++perCell[cell + 1.0f];
      ++perCell[cell + 2.0f];
    }
  }
  for (const auto& [cell, n] : perCell) EXPECT_EQ(n, 1) << "cell " << cell << " holds or lies under two trees";
  EXPECT_TRUE(left);
  // Exactly one of the two must hold: a border tree at 11, or a big tree over that cell.
  EXPECT_NE(right, rightCovered);
  EXPECT_LE(random, maxRandom);
}

TEST_F(LaneTest, OpeningGrassLanes) {
  MakeManager();
  int bigTrees = 0;
  for (int seed = 0; seed < kSeeds; ++seed) {
    Random::InitState(seed);
    TileGenerator& lane = MakeLane(34, 5.0f);
    const auto content = Content(lane);
    for (const Placed& p : content) bigTrees += p.name == "Arbol1(Clone)";
    ExpectGrassRules(content, 0.2f, 3);
    // Without this the trees would stay out when the lane is destroyed, and the pools would have
    // to grow seed after seed.
    Velloran::TerrainGenerator::OnTileChange.Raise(lane.Object());  // hand the trees back
    World().Destroy(lane.Object());
    // Destroyed lanes go at the end of a frame; one frame for every hundred seeds clears them
    // without running one for each.
    if (seed % 100 == 99) World().RunFrames(1);
  }
  EXPECT_GT(bigTrees, 100) << "the border trees alone make a big tree likely";
}

TEST_F(LaneTest, KindsAreDrawnEvenlyAmongTheEntries) {
  MakeManager();
  for (int kinds : {3, 4}) {
    TileGenerator& lane = MakeLane(34, 1.0f, kinds);
    std::map<TypeOfTile, int> count;
    for (int ms = 0; ms < kSeeds; ++ms) {
      Redress(lane, 10.0f + static_cast<float>(ms), ms);
      ++count[lane.Type()];
    }
    // With three entries the train cannot be drawn at all. The inner count tells whether the kind
    // was seen, not how often.
    EXPECT_EQ(count.count(TypeOfTile::TRAIN), kinds == 4 ? 1u : 0u);
    for (const auto& [type, n] : count) {
      // The room is a quarter of the expected number: 333 give or take 83 for three kinds, 250
      // give or take 62 for four.
      EXPECT_NEAR(n, kSeeds / kinds, kSeeds / kinds / 4) << "kind " << static_cast<int>(type) << " of " << kinds;
    }
  }
}

TEST_F(LaneTest, ReDressingReseedsFromTheClockMillisecond) {
  MakeManager();
  TileGenerator& a = MakeLane(34, 1.0f);
  TileGenerator& b = MakeLane(34, 2.0f);
  for (int ms : {0, 17, 999}) {
    TileGenerator::lastPowerUpPositionZ = 1 << 30;
    Redress(a, 100.0f, ms);
    // One more draw shows where the generator stands, so equal values mean that both dressings
    // left it in the same state.
    const float afterA = Random::Value();
    // Set again because the first dressing may have changed it, and the second lane has to start
    // from the same value.
    TileGenerator::lastPowerUpPositionZ = 1 << 30;
    Redress(b, 100.0f, ms);
    EXPECT_EQ(a.Type(), b.Type());
    EXPECT_EQ(Random::Value(), afterA) << "the draws after a dressing continue from its seed";
  }
}

// A lane reads its cells where they stand, not by name: cells renamed are dressed as
// before, and a cell taken off the lane (to a shelf far off, keeping its local place)
// is read at its new x, outside the playfield, where nothing is placed or sunk.
TEST_F(LaneTest, CellsAreReadWhereTheyStandWhateverTheirNames) {
  MakeManager();
  TileGenerator& lane = MakeLane(34, 1.0f);
  for (Transform* c : lane.GetTransform().Children()) c->Object().name = "renamed";
  SceneObject& shelf = World().CreateObject("Shelf");
  shelf.transform.SetPosition({100.0f, 0.0f, 0.0f});
  Transform& taken = lane.GetTransform().Child(12);
  const float oldX = taken.Position().x;
  // Child 12 stands at -16 + 12. The check guards the number that the rest of the test is built
  // on.
  ASSERT_EQ(oldX, -4.0f);
  // False keeps the local place, so under the shelf at 100 the cell now stands at 96.
  taken.SetParent(&shelf.transform, false);
  std::map<TypeOfTile, int> seen;
  for (int ms = 0; ms < 300; ++ms) {
    TileGenerator::lastPowerUpPositionZ = 1 << 30;
    Redress(lane, 10.0f + static_cast<float>(ms), ms);
    ++seen[lane.Type()];
    for (const Placed& p : Content(lane)) EXPECT_NE(PlacedAt(p), oldX) << p.name << " on the cell taken away";
    EXPECT_FALSE(taken.Object().GetComponent<BoxCollider>()->IsTrigger()) << "the cell taken away sank";
    // The first mesh of the drawn kind is what each remaining cell has to show.
    const auto& kindMesh = looks.tileObjects[static_cast<std::size_t>(lane.Type())].mesh.front();
    for (Transform* c : lane.GetTransform().Children()) {
      EXPECT_EQ(c->Object().GetComponent<MeshHolder>()->mesh, kindMesh) << "a renamed cell left undressed";
    }
  }
  // About 75 of the 300 dressings fall to each of the four kinds; this makes sure that the tree
  // and water checks had something to look at.
  EXPECT_GT(seen[TypeOfTile::GRASS], 30);
  EXPECT_GT(seen[TypeOfTile::WATER], 30);
}

// The borders flag tells whether cells stand at -10 and 11, where border trees grow. An odd width
// puts its cells on half units and has neither.
struct WidthCase {
  int width;
  bool borders;
};

class LaneWidthTest : public LaneTest, public testing::WithParamInterface<WidthCase> {};

TEST_P(LaneWidthTest, LaterDressingsFollowTheRulesOfTheirKind) {
  MakeManager();
  const int width = GetParam().width;
  TileGenerator& lane = MakeLane(width, 1.0f);
  std::map<TypeOfTile, int> seen;
  int logs = 0, deepCells = 0;
  for (int ms = 0; ms < kSeeds; ++ms) {
    TileGenerator::lastPowerUpPositionZ = 1 << 30;  // no lane is eligible: pickups are tested on their own
    Redress(lane, 10.0f + static_cast<float>(ms), ms);
    const float z = lane.GetTransform().Position().z;
    const auto content = Content(lane);
    ++seen[lane.Type()];
    switch (lane.Type()) {
      case TypeOfTile::ROAD:
        // Stops the test on a wrong count, because the lines below read the first entry.
        ASSERT_EQ(content.size(), 1u);
        EXPECT_EQ(content[0].position, Vec3(0.0f, 0.0f, z));
        EXPECT_EQ(content[0].name, "Traffic(Clone)");
        break;
      case TypeOfTile::WATER: {
        EXPECT_LE(lane.DeepWaters().size(), 6u);
        deepCells += static_cast<int>(lane.DeepWaters().size());
        // Collects the cells that are taken, each by an obstacle or by a log lying over it from
        // the left.
        std::map<float, std::string> onCell;
        for (const Placed& p : content) {
          onCell[PlacedAt(p)] = p.name;
          if (p.name == "Tronco(Clone)") {
            ++logs;
            EXPECT_NEAR(p.position.y, 0.21f, 1e-5f);
            // The turn may be read back as 90 or as -90, so its sign is left out.
            EXPECT_NEAR(std::fabs(p.yawDegrees), 90.0f, 1e-3f);
            // A log placed at cell 3 takes cell 4 as well.
            onCell[PlacedAt(p) + 1.0f] = "under the log";
          } else {
            EXPECT_EQ(p.position.y, -0.44f);
          }
        }
        for (float x : CellXs(lane)) {
          if (x < -9.0f || x > 10.0f) {
            // Outside the playfield water stays shallow, whatever was drawn.
            EXPECT_FALSE(IsDeep(lane, x));
            continue;
          }
          const bool deep = IsDeep(lane, x);
          // In the playfield exactly one must hold: the cell is deep, or it is taken. This catches
          // a free cell left shallow as well as an obstacle on deep water.
          EXPECT_NE(deep, onCell.count(x) == 1) << "cell " << x << ": deep, or an obstacle, or under a log";
        }
        break;
      }
      case TypeOfTile::GRASS:
        if (GetParam().borders) {
          ExpectGrassRules(content, 1.0f, 2);
        } else {
          // The upper bound lies past the last playfield cell because a big tree is moved one to
          // the right.
          for (const Placed& p : content) EXPECT_TRUE(p.position.x >= -9.0f && p.position.x <= 12.0f);
        }
        break;
      case TypeOfTile::TRAIN:
        EXPECT_TRUE(content.empty());
        break;
    }
  }
  // Each of the four kinds must have come up, or its rules above were not tried.
  EXPECT_EQ(seen.size(), 4u);
  if (width >= 30) {
    EXPECT_GT(logs, 50);
    EXPECT_GT(deepCells, 100);
  }
}

// Width 22 is the tightest case with borders: its cells run from -10 to 11, so the border trees
// stand on the end cells.
INSTANTIATE_TEST_SUITE_P(Widths, LaneWidthTest,
                         testing::Values(WidthCase{34, true}, WidthCase{33, false}, WidthCase{36, true},
                                         WidthCase{22, true}));

TEST_F(LaneTest, RecyclingHandsEverythingBackAndSealsDeepWater) {
  ObstacleSpawnerManager& manager = MakeManager(50);
  TileGenerator& lane = MakeLane(34, 1.0f);
  for (int ms = 0; ms < 300; ++ms) {
    Redress(lane, static_cast<float>(ms), ms);
    // Stops on the first lane with deep water and leaves it dressed for the steps below.
    if (lane.Type() == TypeOfTile::WATER && !lane.DeepWaters().empty()) break;
  }
  ASSERT_FALSE(lane.DeepWaters().empty());
  std::vector<SceneObject*> deep;
  // The cells are noted now because the raise empties the lane's own list.
  for (const auto& ref : lane.DeepWaters()) deep.push_back(ref.Get());
  // The raise alone clears the lane; nothing dresses it again, so what is left can be counted.
  Velloran::TerrainGenerator::OnTileChange.Raise(lane.Object());
  EXPECT_TRUE(lane.Obstacles().empty());
  EXPECT_TRUE(lane.DeepWaters().empty());
  for (SceneObject* cell : deep) EXPECT_FALSE(cell->GetComponent<BoxCollider>()->IsTrigger());
  int active = 0;
  for (Transform* spawner : manager.GetTransform().Children()) {
    // This lane is the one user of the pools, so any active copy would be one it kept.
    active += spawner->Object().GetComponent<Velloran::ObjectPool>()->GetAmountActiveObjects();
  }
  EXPECT_EQ(active, 0) << "every obstacle the lane held is back in its pool";
}

class PickupTest : public LaneTest {};

// Pickups lie on grass lanes at least 10 lanes apart; an eligible lane places no tree before it.
TEST_F(PickupTest, PickupsAreSpacedAndKeepTheirCellFree) {
  MakeManager();
  MakePickups();
  TileGenerator& lane = MakeLane(34, 1.0f, 4);
  int placed = 0;
  int lastZ = 0;
  for (int z = 1; z < 3000; ++z) {
    // Read before the dressing, which writes the new place here when it puts down a pickup.
    const int before = TileGenerator::lastPowerUpPositionZ;
    // As 7 and 1000 share no factor, any thousand lanes in a row go through each millisecond once.
    Redress(lane, static_cast<float>(z), (z * 7) % 1000);
    SceneObject* p = lane.PowerUp();
    if (z - before < 10 || lane.Type() != TypeOfTile::GRASS) {
      EXPECT_EQ(p, nullptr) << "lane " << z;
      continue;
    }
    // An eligible grass lane may still go without a pickup.
    if (!p) continue;
    ++placed;
    EXPECT_GE(z - lastZ, 10);
    lastZ = z;
    EXPECT_EQ(TileGenerator::lastPowerUpPositionZ, z);
    const Vec3 at = p->transform.Position();
    EXPECT_EQ(at.y, 1.0f);
    EXPECT_EQ(at.z, static_cast<float>(z));
    EXPECT_TRUE(at.x >= -9.0f && at.x <= 10.0f);
    for (const Placed& t : Content(lane)) {
      if (t.name == "Arbol1(Clone)" && t.position.x <= -9.0f) continue;  // the left border's big tree, moved
      // Leaves out the border trees at -10 and 11, which stand there with or without a pickup.
      if (t.position.x > -10.0f && t.position.x < 11.0f) {
        EXPECT_GT(t.position.x, at.x) << "no tree before the pickup";
      }
    }
  }
  EXPECT_GT(placed, 50);
}

TEST_F(PickupTest, APickupAt40ClosesLanesUpTo49) {
  MakeManager();
  MakePickups();
  TileGenerator& lane = MakeLane(34, 1.0f);
  TileGenerator::lastPowerUpPositionZ = 40;
  for (int ms = 0; ms < kSeeds; ++ms) {
    // 49 - 40 is 9, one short of the 10 needed; lane 50 would be the first open one.
    Redress(lane, 49.0f, ms);
    EXPECT_EQ(lane.PowerUp(), nullptr);
  }
  // Dressing a lane without a pickup must leave the last place as it was.
  EXPECT_EQ(TileGenerator::lastPowerUpPositionZ, 40);
}

TEST_F(PickupTest, ALanesPickupGoesBackWithItsLaneOnlyIfStillOut) {
  MakeManager();
  MakePickups();
  TileGenerator& lane = MakeLane(34, 1.0f);
  for (int ms = 0; ms < kSeeds && !lane.PowerUp(); ++ms) {
    // Puts the last pickup far behind, so that each lane tried is far enough from it.
    TileGenerator::lastPowerUpPositionZ = -100;
    Redress(lane, 20.0f + static_cast<float>(ms), ms);
  }
  SceneObject* pickup = lane.PowerUp();
  ASSERT_NE(pickup, nullptr);
  EXPECT_TRUE(Velloran::PowerUpSpawner::IsOut(*pickup));
  Velloran::PowerUpSpawner::DespawnPowerUp(*pickup);  // collected with an effect: back at once
  EXPECT_FALSE(pickup->ActiveSelf());
  // Five copies wait again, the lane's former pickup among them, so five hand-outs are sure to
  // bring it out while the lane still remembers it.
  SceneObject* again = Velloran::PowerUpSpawner::SpawnPowerUp({3.0f, 1.0f, 500.0f});  // out on another lane
  Velloran::PowerUpSpawner::SpawnPowerUp({3.0f, 1.0f, 501.0f});
  Velloran::PowerUpSpawner::SpawnPowerUp({3.0f, 1.0f, 502.0f});
  Velloran::PowerUpSpawner::SpawnPowerUp({3.0f, 1.0f, 503.0f});
  SceneObject* fifth = Velloran::PowerUpSpawner::SpawnPowerUp({3.0f, 1.0f, 504.0f});
  EXPECT_TRUE(pickup == again || pickup == fifth);
  // The lane must see that the pickup has been handed out anew since, and forget it without
  // sending it back.
  Velloran::TerrainGenerator::OnTileChange.Raise(lane.Object());
  EXPECT_TRUE(pickup->ActiveSelf()) << "the other lane's pickup stays where it is";
  EXPECT_EQ(lane.PowerUp(), nullptr);
}

}  // namespace
