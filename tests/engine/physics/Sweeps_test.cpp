// Sphere sweeps against layer masks, with the rule for triggers.
#include <gmock/gmock.h>

#include <functional>
#include <vector>

#include "tests/engine/physics/PhysicsScene.h"

using namespace physics_test;

namespace {

using SweepsTest = PhysicsTest;

// Layers of the sweeps' worlds: ground cells, trees that block, pickups that do not.
constexpr int kCells = 8, kTrees = 9, kPickups = 12;

// The cell is one unit wide, so its near face stands at z 1.0. A sphere of radius 0.4 starting at
// z 0 touches it once its centre reaches 0.6, with the touched point on the face and the normal
// pointing back along the sweep.
TEST_F(SweepsTest, ASweepReportsWhatItTouchesFirst) {
  SceneObject& tree = Cell({0, 0.5f, 1.5f}, nullptr, kCells);
  CastHit hit;
  // The direction is two units long on purpose: the distance still comes back as 0.6, so it is
  // measured in world units and not in multiples of the direction.
  ASSERT_TRUE(Physics::SphereCast({0, 0.5f, 0}, 0.4f, {0, 0, 2}, hit, 1.0f, LayerBit(kCells)));
  EXPECT_EQ(hit.collider, tree.GetComponent<BoxCollider>());
  EXPECT_NEAR(hit.distance, 0.6f, 1e-3f);
  EXPECT_NEAR(hit.point.z, 1.0f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
  // The front of the sphere gets only to 0.5 + 0.4 = 0.9, short of the face at 1.0.
  EXPECT_FALSE(Physics::SphereCast({0, 0.5f, 0}, 0.4f, {0, 0, 1}, 0.5f, LayerBit(kCells))) << "too short";
  EXPECT_FALSE(Physics::SphereCast({0, 0.5f, 0}, 0.4f, {0, 0, -1}, 1.0f, LayerBit(kCells))) << "the other way";
  EXPECT_FALSE(Physics::SphereCast({0, 0.5f, 0}, 0.4f, {0, 0, 0}, 1.0f, LayerBit(kCells))) << "no direction";
}

TEST_F(SweepsTest, MasksAndTheTriggerRuleChooseWhatCounts) {
  Cell({0, 0.5f, 1.5f}, nullptr, kTrees);
  // Three units from the tree, so a sweep at x 0 or x 3 can meet only one of the two boxes and a
  // wrong hit can't come from the other.
  Cell({3, 0.5f, 1.5f}, nullptr, kPickups).GetComponent<BoxCollider>()->SetTrigger(true);
  struct Case {
    float x;
    LayerMask mask;
    TriggerRule rule;
    // Counts only under UseWorldDefault; the Ignore and Collide rows at x 3 set it to the opposite
    // of their rule to show that the rule wins.
    bool worldHitsTriggers;
    bool hits;
  };
  const Case cases[] = {
      {0, LayerBit(kTrees), TriggerRule::UseWorldDefault, true, true},
      {0, LayerBit(kPickups), TriggerRule::UseWorldDefault, true, false},
      {0, kAllLayers, TriggerRule::Ignore, true, true},
      {3, LayerBit(kPickups), TriggerRule::UseWorldDefault, true, true},
      {3, LayerBit(kPickups), TriggerRule::UseWorldDefault, false, false},
      {3, LayerBit(kPickups), TriggerRule::Ignore, true, false},
      {3, LayerBit(kPickups), TriggerRule::Collide, false, true},
      {3, LayerBit(kTrees), TriggerRule::Collide, true, false},
  };
  for (const Case& c : cases) {
    Physics::SetQueriesHitTriggers(c.worldHitsTriggers);
    EXPECT_EQ(Physics::SphereCast({c.x, 0.5f, 0}, 0.4f, {0, 0, 1}, 1.0f, c.mask, c.rule), c.hits)
        << "x " << c.x << " mask " << c.mask << " rule " << static_cast<int>(c.rule) << " default "
        << c.worldHitsTriggers;
  }
}

// A long sweep meets a tree anywhere along it, a graze as much as a head-on
// touch, and in any direction; a sweep passing just wide of it does not.
TEST_F(SweepsTest, ASweepMeetsATreeAnywhereAlongItAndNothingJustWideOfIt) {
  // A sweep along an axis touches the box while its centre line passes within 0.4 + 0.5 = 0.9 of
  // the tree's centre, so the cases at 0.89 and 0.91 lie on either side of that edge.
  constexpr float kRadius = 0.4f, kHalf = 0.5f, kReach = kRadius + kHalf;
  const Vec3 tree{12, 0.5f, -7};
  Cell(tree, nullptr, kTrees);
  World().RunFrames(2);
  struct Case {
    Vec3 direction;
    float side;  // how far from the tree's centre line the sweep passes
    bool hits;
  };
  const Case cases[] = {
      {{1, 0, 0}, 0, true},
      {{-1, 0, 0}, 0, true},
      {{0, 0, 1}, 0, true},
      {{0, 0, -1}, 0, true},
      {{1, 0, 0}, kReach - 0.01f, true},
      {{1, 0, 0}, kReach + 0.01f, false},
      {{0, 0, -1}, -kReach + 0.01f, true},
      {{0, 0, -1}, -kReach - 0.01f, false},
  };
  for (const Case& c : cases) {
    const Vec3 across{c.direction.z, 0, -c.direction.x};  // square to the sweep, in the ground's plane
    // Starts 20 units before the tree and, at 30 long, ends 10 past it. For direction (1, 0, 0),
    // across is (0, 0, -1), so side 0.91 runs along z -7.91.
    const Vec3 origin = tree - c.direction * 20.0f + across * c.side;
    CastHit hit;
    SCOPED_TRACE(testing::Message() << "direction " << c.direction.x << "," << c.direction.z << " side " << c.side);
    ASSERT_EQ(Physics::SphereCast(origin, kRadius, c.direction, hit, 30.0f, LayerBit(kTrees)), c.hits);
    // Only a head-on touch comes at 20 - 0.9 = 19.1. A graze at 0.89 meets the box's edge with the
    // side of the sphere, later, at about 19.41.
    if (c.hits && c.side == 0) {
      EXPECT_NEAR(hit.distance, 20.0f - kReach, 1e-3f);
    }
  }
}

// A hop's check comes in the frame a lane is laid, before the next step: the
// trees placed, taken away or turned into triggers by then count as they are now.
TEST_F(SweepsTest, ASweepSeesTheTreesOfThisFrameBeforeAnyStep) {
  struct Case {
    const char* name;
    std::function<void(SceneObject& pool, SceneObject& tree)> change;
    bool hits;
  };
  const std::vector<Case> cases = {
      {"a tree made",
       [&](SceneObject& pool, SceneObject&) {
         // Stands where the inactive tree is, so the hit can come only from the new one.
         Cell({-20, 0.5f, 1.5f}, &pool.transform, kTrees);
       },
       true},
      {"a tree out of the pool", [](SceneObject&, SceneObject& tree) { tree.SetActive(true); }, true},
      {"a tree back in the pool",
       [](SceneObject&, SceneObject& tree) {
         // On and off again within one frame: the tree must not linger in what the sweep sees.
         tree.SetActive(true);
         tree.SetActive(false);
       },
       false},
      {"a tree made a trigger",
       [](SceneObject&, SceneObject& tree) {
         tree.SetActive(true);
         tree.GetComponent<BoxCollider>()->SetTrigger(true);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starting over keeps one case's trees from being hit in the next, as the first leaves an
    // active one at x -20.
    Restart();
    SceneObject& pool = World().CreateObject("pool");
    // Neighbours under the same parent, far from the sweep at x -20, so they can't cause a hit
    // themselves.
    for (int x = 0; x < 4; ++x) Cell({x, 0.5f, 1.5f}, &pool.transform, kTrees);
    SceneObject& tree = Cell({-20, 0.5f, 1.5f}, &pool.transform, kTrees);
    tree.SetActive(false);
    // The frames run with the tree already inactive, so the change below comes after physics has
    // stepped without it.
    World().RunFrames(3);
    const std::uint64_t steps = Steps();
    c.change(pool, tree);
    EXPECT_EQ(Physics::SphereCast({-20, 0.5f, 0}, 0.4f, {0, 0, 1}, 1.0f, LayerBit(kTrees), TriggerRule::Ignore),
              c.hits);
    // An unchanged count shows that the sweep saw the change without a step being run for it.
    EXPECT_EQ(Steps(), steps);
  }
}

TEST_F(SweepsTest, ACollidersLayerChangedIsSweptOnItsNewLayerAlone) {
  SceneObject& lane = World().CreateObject("lane");
  SceneObject& grouped = Cell({0, 0.5f, 1.5f}, &lane.transform, kTrees);
  SceneObject& alone = Cell({3, 0.5f, 1.5f}, nullptr, kTrees);
  // One collider has a parent and the other has none, so both ways of placing a cell are covered.
  // The layer is written first, then refreshed, and no frame runs before the sweeps.
  for (SceneObject* o : {&grouped, &alone}) {
    o->layer = kPickups;
    o->GetComponent<BoxCollider>()->RefreshLayer();
  }
  for (float x : {0.0f, 3.0f}) {
    SCOPED_TRACE(testing::Message() << "x " << x);
    EXPECT_FALSE(Physics::SphereCast({x, 0.5f, 0}, 0.4f, {0, 0, 1}, 1.0f, LayerBit(kTrees)));
    EXPECT_TRUE(Physics::SphereCast({x, 0.5f, 0}, 0.4f, {0, 0, 1}, 1.0f, LayerBit(kPickups)));
    EXPECT_TRUE(Physics::SphereCast({x, 0.5f, 0}, 0.4f, {0, 0, 1}, 1.0f, LayerBit(kTrees) | LayerBit(kPickups)));
  }
}

TEST_F(SweepsTest, ACellTurnedIntoATriggerAmongItsLaneCountsAsATrigger) {
  SceneObject& lane = World().CreateObject("lane");
  Cell({-1, 0, 0}, &lane.transform);
  SceneObject& cell = Cell({0, 0, 0}, &lane.transform);
  World().RunFrames(2);
  cell.GetComponent<BoxCollider>()->SetTrigger(true);
  CastHit hit;
  // Straight down, the sphere would touch the cell's top at y 0.5 after 1.2 units. It spans x -0.3
  // to 0.3 and the neighbour ends at x -0.5, so nothing else can be hit.
  EXPECT_FALSE(Physics::SphereCast({0, 2, 0}, 0.3f, {0, -1, 0}, hit, 2.0f, kAllLayers, TriggerRule::Ignore));
  ASSERT_TRUE(Physics::SphereCast({0, 2, 0}, 0.3f, {0, -1, 0}, hit, 2.0f, kAllLayers, TriggerRule::Collide));
  EXPECT_EQ(hit.collider, cell.GetComponent<BoxCollider>());
  // A sweep past it still meets its solid neighbour.
  ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.3f, {-1, 0, 0}, hit, 2.0f, kAllLayers, TriggerRule::Ignore));
  // The sweep began inside the trigger cell and met the neighbour's face after 0.2 units.
  EXPECT_NE(hit.collider, cell.GetComponent<BoxCollider>());
}

TEST_F(SweepsTest, ASweepFindsABodysCollider) {
  SceneObject& c = Character({0, 0.5f, 2});
  // Without gravity the body stays at the sweep's height through the frames, as there is no ground
  // under it.
  Body(c).SetUseGravity(false);
  World().RunFrames(2);
  CastHit hit;
  ASSERT_TRUE(Physics::SphereCast({0, 0.5f, 0}, 0.2f, {0, 0, 1}, hit, 5.0f));
  EXPECT_EQ(hit.collider, c.GetComponent<BoxCollider>());
  EXPECT_EQ(hit.collider->AttachedRigidBody(), &Body(c));
}

}  // namespace
