// Static colliders: following their transforms, leaving the simulation, layers.
#include <gmock/gmock.h>

#include <algorithm>
#include <functional>

#include "tests/engine/physics/PhysicsScene.h"

using namespace physics_test;

namespace {

using CollidersTest = PhysicsTest;

TEST_F(CollidersTest, MovingALaneRootMovesItsCells) {
  SceneObject& lane = World().CreateObject("lane");
  std::vector<SceneObject*> cells;
  // Thirty-four cells from x -16 to 17, so cells[3] is the one at -13 and the last is at 17.
  for (int x = -16; x <= 17; ++x) cells.push_back(&Cell({x, 0, 0}, &lane.transform));
  World().RunFrames(2);
  lane.transform.SetPosition({0, 0, 30});
  SceneObject& c = Character({3, 0.85f, 30});
  Probe& probe = c.AddComponent<Probe>();
  World().RunSeconds(1);
  EXPECT_NEAR(Body(c).Position().y, 0.8f, 1e-3f) << "the moved cells hold the body";
  EXPECT_GT(probe.stays, 0);
  EXPECT_FALSE(Physics::SphereCast({3, 0.8f, 0}, 0.4f, {0, -1, 0}, 2.0f)) << "nothing is left where the lane was";
  CastHit hit;
  ASSERT_TRUE(Physics::SphereCast({17, 0.8f, 30}, 0.4f, {0, -1, 0}, hit, 2.0f));
  EXPECT_EQ(hit.collider, cells.back()->GetComponent<BoxCollider>());

  // Local z 5 under a lane at z 30 puts the cell at 35 in the world, where the next sweep looks.
  cells[3]->transform.SetLocalPosition({-13, 0, 5});  // a cell moved within its lane
  World().RunFrames(3);
  ASSERT_TRUE(Physics::SphereCast({-13, 0.8f, 35}, 0.4f, {0, -1, 0}, hit, 2.0f));
  EXPECT_EQ(hit.collider, cells[3]->GetComponent<BoxCollider>());
}

// A lane moved, then stretched, turned and moved again: its cells follow each
// time, with their size, whether or not they moved within it themselves.
TEST_F(CollidersTest, ALaneRootStretchedAndTurnedTakesItsCellsAlong) {
  SceneObject& lane = World().CreateObject("lane");
  for (int x = -4; x <= 4; ++x) Cell({x, 0, 0}, &lane.transform);
  // Finds the height of the surface under a point by dropping a sphere of radius 0.4. From y 5
  // onto a top at 0.5 the centre stops at 0.9 after 4.1, and 5 - 4.1 - 0.4 gives 0.5. A miss gives
  // -100, far below a real height, so it fails the checks near a height and passes the one that
  // expects nothing.
  const auto topAt = [&](Vec3 above) {
    CastHit hit;
    if (!Physics::SphereCast(above, 0.4f, {0, -1, 0}, hit, 10.0f)) return -100.0f;
    return above.y - hit.distance - 0.4f;
  };
  World().RunFrames(2);
  lane.transform.SetPosition({0, 0, 10});
  World().RunFrames(2);
  EXPECT_NEAR(topAt({3, 5, 10}), 0.5f, 1e-3f);
  lane.transform.SetLocalScale({1, 3, 1});
  World().RunFrames(2);
  // A cell's top is half its height above its centre: 0.5 becomes 1.5 at three times the height.
  EXPECT_NEAR(topAt({3, 5, 10}), 1.5f, 1e-3f) << "the cells are three times as tall";
  lane.transform.SetPosition({0, 0, 20});
  World().RunFrames(2);
  EXPECT_NEAR(topAt({3, 5, 20}), 1.5f, 1e-3f) << "and stay so when the lane moves on";
  lane.transform.SetRotation(EulerDegrees(0, 90, 0));
  World().RunFrames(2);
  // The lane's root is at z 20, so the cells now run from z 16 to 24 at x 0; z 23 is over one of
  // them, and the old place at x 3 is empty.
  EXPECT_NEAR(topAt({0, 5, 23}), 1.5f, 1e-3f) << "turned, the lane runs along z";
  EXPECT_LT(topAt({3, 5, 20}), -50.0f);
}

TEST_F(CollidersTest, AFloorThatLeavesTheSimulationDropsTheBody) {
  const std::vector<std::pair<const char*, std::function<void(engine::World&, SceneObject&)>>> ways = {
      {"switched off", [](engine::World&, SceneObject& o) { o.GetComponent<BoxCollider>()->SetEnabled(false); }},
      {"object deactivated", [](engine::World&, SceneObject& o) { o.SetActive(false); }},
      {"object destroyed", [](engine::World& w, SceneObject& o) { w.Destroy(o); }},
      {"collider destroyed", [](engine::World& w, SceneObject& o) { w.Destroy(*o.GetComponent<BoxCollider>()); }},
  };
  for (const auto& [name, removeFloor] : ways) {
    SCOPED_TRACE(name);
    Restart();
    SceneObject& floor = Cell({0, 0, 0});
    SceneObject& c = Character({0, 0.8f, 0});
    World().RunSeconds(0.5);
    // The body must be at rest first, or the fall below would say nothing about the floor's
    // removal.
    ASSERT_NEAR(Body(c).Position().y, 0.8f, 1e-3f);
    removeFloor(World(), floor);
    World().RunSeconds(0.5);
    EXPECT_LT(Body(c).Position().y, 0.0f);
    EXPECT_EQ(Physics::Current().ColliderCount(), 1);
  }
}

TEST_F(CollidersTest, LayersThatIgnoreEachOtherNeverMeet) {
  constexpr int kCharacter = 3, kGround = 4, kTraffic = 5;
  Physics::IgnoreLayerCollision(kCharacter, kTraffic);
  // Asked with the layers the other way round: the rule holds for the pair, not for an order.
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(kTraffic, kCharacter));
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(kCharacter, kGround));
  Cell({0, 0, 0}, nullptr, kGround);
  Cell({5, 0, 0}, nullptr, kTraffic);
  SceneObject& held = Character({0, 0.8f, 0}, kCharacter);
  SceneObject& dropped = Character({5, 0.8f, 0}, kCharacter);
  World().RunSeconds(0.5);
  EXPECT_NEAR(Body(held).Position().y, 0.8f, 1e-3f);
  EXPECT_LT(Body(dropped).Position().y, 0.0f);

  // A body moved to another layer meets what that layer meets.
  constexpr int kGhosts = 6;
  Physics::IgnoreLayerCollision(kGhosts, kGround);
  Cell({-5, 0, 0}, nullptr, kGround);
  SceneObject& moved = Character({-5, 0.8f, 0}, kCharacter);
  World().RunSeconds(0.2);
  ASSERT_NEAR(Body(moved).Position().y, 0.8f, 1e-3f);
  moved.layer = kGhosts;
  Body(moved).RefreshLayer();
  World().RunSeconds(0.5);
  EXPECT_LT(Body(moved).Position().y, 0.0f);

  // Changed while bodies rest: the ground lets go too.
  Physics::IgnoreLayerCollision(kCharacter, kGround);
  World().RunSeconds(0.5);
  EXPECT_LT(Body(held).Position().y, 0.0f);
}

// The cells of a lane are one object in the simulation, found by a bound round
// them all: the bound must follow every cell that leaves, moves or comes back,
// or a body would miss the cell it lands on (or a sweep the cell it meets).
TEST_F(CollidersTest, ALanesBoundFollowsItsCells) {
  constexpr int kCharacter = 3, kGround = 4;
  using Cells = std::vector<SceneObject*>;
  struct Case {
    const char* name;
    std::function<void(engine::World&, Cells&)> change;
    float x;     // where a body is put afterwards
    bool solid;  // whether a cell is there
  };
  const auto off = [](SceneObject* cell) { cell->SetActive(false); };
  // The lane stays at the origin, so a cell's local x is also its x in the world, the one the case
  // checks.
  const auto moveTo = [](SceneObject* cell, float x) { cell->transform.SetLocalPosition({x, 0, 0}); };
  // Cell k starts at x k, so cells[4] is the end one and its place is x 4.
  const std::vector<Case> cases = {
      {"the end cell leaves", [&](engine::World&, Cells& cells) { off(cells[4]); }, 4, false},
      {"the end cell becomes a trigger",
       [](engine::World&, Cells& cells) { cells[4]->GetComponent<BoxCollider>()->SetTrigger(true); }, 4, false},
      {"a cell moves past the end", [&](engine::World&, Cells& cells) { moveTo(cells[2], -20); }, -20, true},
      {"a cell moves away after leaving",
       [&](engine::World&, Cells& cells) {
         // The cell is moved while inactive: the move must not bring it back, so x 7 stays empty.
         off(cells[2]);
         moveTo(cells[2], 7);
       },
       7, false},
      {"a cell leaves and comes back elsewhere",
       [&](engine::World& w, Cells& cells) {
         off(cells[4]);
         // Frames run here so that the simulation has let the cell go before it returns at -20.
         w.RunFrames(3);
         moveTo(cells[4], -20);
         cells[4]->SetActive(true);
       },
       -20, true},
      {"the end cells leave in one frame, one comes back",
       [&](engine::World&, Cells& cells) {
         // No frame runs between these three lines. Cell 4 is back at the end while cell 3 stays
         // out, so the gap at x 3 lies inside the lane's bound and must still be empty.
         off(cells[4]);
         off(cells[3]);
         cells[4]->SetActive(true);
       },
       3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    SceneObject& lane = World().CreateObject("lane");
    Cells cells;
    for (int x = 0; x < 5; ++x) cells.push_back(&Cell({x, 0, 0}, &lane.transform, kGround));
    World().RunFrames(3);
    c.change(World(), cells);
    World().RunFrames(3);

    SceneObject& dropped = Character({c.x, 0.85f, 0}, kCharacter);
    World().RunSeconds(0.5);
    // A body held by a cell rests at 0.8 and one without falls past it, so 0.7 tells them apart.
    EXPECT_EQ(Body(dropped).Position().y > 0.7f, c.solid) << "y " << Body(dropped).Position().y;
    // The mask leaves out the dropped character, which may still stand under the sweep, and the
    // trigger rule leaves out a cell that became a trigger.
    EXPECT_EQ(Physics::SphereCast({c.x, 2, 0}, 0.3f, {0, -1, 0}, 2.0f, LayerBit(kGround), TriggerRule::Ignore),
              c.solid);
  }
}

// Colliders standing alone leave and come back in any order (out of a pool, a
// cell turned into a trigger and back); each of the others stays found where it is.
TEST_F(CollidersTest, StandingCollidersComeAndGoInAnyOrder) {
  const std::vector<std::vector<int>> orders = {{0, 1, 2}, {2, 1, 0}, {1, 4, 0, 5}, {5, 0, 3, 1, 4, 2}};
  for (const auto& order : orders) {
    SCOPED_TRACE(testing::Message() << "leaving first " << order.front() << ", " << order.size() << " in all");
    Restart();
    std::vector<SceneObject*> trees;
    // Three units apart, so a sphere of radius 0.3 dropped over one tree can't touch its
    // neighbour.
    for (int k = 0; k < 6; ++k) trees.push_back(&Cell({3.0f * static_cast<float>(k), 0, 0}));
    const auto found = [&](int k) {
      return Physics::SphereCast({3.0f * static_cast<float>(k), 2, 0}, 0.3f, {0, -1, 0}, 2.0f);
    };
    for (std::size_t n = 0; n < order.size(); ++n) {
      trees[static_cast<std::size_t>(order[n])]->SetActive(false);
      // Frames run after every second departure, so trees leave in pairs between steps, and an odd
      // last one leaves in the same frame as the first one's return.
      if (n % 2 == 1) World().RunFrames(2);
    }
    trees[static_cast<std::size_t>(order.front())]->SetActive(true);
    World().RunFrames(2);
    for (int k = 0; k < 6; ++k) {
      // Out are the trees that left, apart from the first, which came back. For {1, 4, 0, 5} trees
      // 4, 0 and 5 are out, and the collider count is 6 - 4 + 1 = 3.
      const bool out = k != order.front() && std::find(order.begin(), order.end(), k) != order.end();
      EXPECT_EQ(found(k), !out) << "tree " << k;
    }
    EXPECT_EQ(Physics::Current().ColliderCount(), 6 - static_cast<int>(order.size()) + 1);
    // Made after the count, because the character brings a collider of its own.
    SceneObject& c = Character({3.0f * static_cast<float>(order.front()), 0.85f, 0});
    World().RunSeconds(0.5);
    EXPECT_NEAR(Body(c).Position().y, 0.8f, 1e-3f) << "the tree back in holds a body";
  }
}

TEST_F(CollidersTest, ACharacterFallsOntoACellThatMovedUnderIt) {
  SceneObject& cell = Cell({0, 0, -10});
  SceneObject& c = Character({0, 3, 0});
  // One frame puts the cell into the simulation at z -10, so the move that follows has to update a
  // known collider while the character is falling.
  World().RunFrames(1);
  cell.transform.SetPosition({0, 0, 0});  // a lane recycled to the front
  World().RunSeconds(1.5);
  EXPECT_NEAR(Body(c).Position().y, 0.8f, 1e-3f);
}

}  // namespace
