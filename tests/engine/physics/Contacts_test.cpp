// Contact and trigger reports on small physical scenes stepped frame by frame.
#include <gmock/gmock.h>

#include <cmath>

#include "tests/engine/physics/PhysicsScene.h"

using namespace physics_test;

namespace {

using ContactsTest = PhysicsTest;

TEST_F(ContactsTest, ABodyRestingOnCellsReadsAFloorNormalAndKeepsReportingIt) {
  for (int x = -1; x <= 1; ++x) Cell({x, 0, 0});
  SceneObject& c = Character({0, 0.85f, 0});
  Probe& probe = c.AddComponent<Probe>();
  World().RunSeconds(2);
  EXPECT_EQ(probe.begins, 1);
  EXPECT_GT(probe.stays, 90) << "at rest the contact is reported at every step";
  ASSERT_FALSE(probe.normals.empty());
  for (Vec3 n : probe.normals) EXPECT_NEAR(n.y, 1.0f, 1e-5f);
  EXPECT_NEAR(Body(c).Position().y, 0.8f, 1e-3f);
  EXPECT_NEAR(c.transform.Position().y, 0.8f, 1e-3f) << "the transform follows the body";
}

TEST_F(ContactsTest, OnlyTheCellUnderneathHearsTheContactWithTheNormalTowardsItself) {
  SceneObject& lane = World().CreateObject("lane");
  std::vector<Probe*> probes;
  for (int x = -1; x <= 1; ++x) probes.push_back(&Cell({x, 0, 0}, &lane.transform).AddComponent<Probe>());
  Character({0, 0.85f, 0});
  World().RunSeconds(0.5);
  EXPECT_EQ(probes[0]->begins + probes[2]->begins, 0);
  EXPECT_EQ(probes[1]->begins, 1);
  ASSERT_FALSE(probes[1]->normals.empty());
  for (Vec3 n : probes[1]->normals) EXPECT_NEAR(n.y, -1.0f, 1e-5f);
}

// Cells of a lane going and coming under a resting body reshuffle the lane's
// places; then the body walks along it. At every step the cell under the body,
// and only that one, hears the contact.
TEST_F(ContactsTest, TheCellUnderABodyHearsItWhileItsLaneChangesAndAsTheBodyWalksOn) {
  SceneObject& lane = World().CreateObject("lane");
  std::vector<SceneObject*> cells;
  std::vector<Probe*> probes;
  for (int x = 0; x < 12; ++x) {
    cells.push_back(&Cell({x, 0, 0}, &lane.transform));
    probes.push_back(&cells.back()->AddComponent<Probe>());
  }
  SceneObject& c = Character({11, 0.85f, 0});  // over the lane's last cell
  World().RunSeconds(0.5);
  const auto expectOnlyUnder = [&](int under, const char* when) {
    for (Probe* p : probes) p->stays = p->begins = 0;
    RunOneStep();
    for (int x = 0; x < 12; ++x) {
      EXPECT_EQ(probes[static_cast<std::size_t>(x)]->begins + probes[static_cast<std::size_t>(x)]->stays,
                x == under ? 1 : 0)
          << when << ": cell " << x << " with the body over cell " << under;
    }
  };
  expectOnlyUnder(11, "at rest");
  // The lane's last cell takes the place of one that leaves, and one that comes
  // back takes the last place: first the body's cell moves, then another takes
  // its old place.
  for (int x : {0, 0, 4, 1}) {
    SceneObject& cell = *cells[static_cast<std::size_t>(x)];
    cell.SetActive(!cell.ActiveSelf());
    expectOnlyUnder(11, cell.ActiveSelf() ? "a cell back" : "a cell gone");
  }
  for (int x = 10; x >= 9; --x) {
    Body(c).MovePosition({x, Body(c).Position().y, 0});
    RunOneStep();
    expectOnlyUnder(x, "walked on");
  }
}

TEST_F(ContactsTest, ASurfaceTilted26DegreesGivesItsOwnNormal) {
  SceneObject& slope = World().CreateObject("slope");
  slope.transform.SetRotation(EulerDegrees(0, 0, 26));
  slope.AddComponent<BoxCollider>(BoxColliderDef{.size = {20, 1, 20}});
  SceneObject& c = Character({0, 1.2f, 0});
  Probe& probe = c.AddComponent<Probe>();
  World().RunSeconds(0.5);
  ASSERT_GE(probe.begins, 1);
  ASSERT_FALSE(probe.normals.empty());
  const float expected = std::cos(26.0f * kDegToRad);
  for (Vec3 n : probe.normals) {
    EXPECT_NEAR(n.y, expected, 1e-4f);
    EXPECT_LT(n.y, std::cos(25.0f * kDegToRad));
    EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
  }
}

TEST_F(ContactsTest, ACellTurnedIntoATriggerLetsTheBodyFallThroughAndReportsTheEntryToBoth) {
  SceneObject& lane = World().CreateObject("lane");
  Cell({-1, 0, 0}, &lane.transform);
  SceneObject& cell = Cell({0, 0, 0}, &lane.transform);
  Cell({1, 0, 0}, &lane.transform);
  Probe& cellProbe = cell.AddComponent<Probe>();
  SceneObject& c = Character({0, 0.8f, 0});
  Probe& probe = c.AddComponent<Probe>();
  World().RunSeconds(0.5);
  ASSERT_NEAR(Body(c).Position().y, 0.8f, 1e-3f);
  EXPECT_TRUE(probe.entries.empty());

  cell.GetComponent<BoxCollider>()->SetTrigger(true);
  World().RunSeconds(1);
  EXPECT_LT(Body(c).Position().y, -1.0f);
  EXPECT_THAT(probe.entries, testing::ElementsAre(cell.GetComponent<BoxCollider>()));
  EXPECT_THAT(cellProbe.entries, testing::ElementsAre(c.GetComponent<BoxCollider>()));

  // Solid again: the next body rests on it.
  cell.GetComponent<BoxCollider>()->SetTrigger(false);
  SceneObject& next = Character({0, 0.85f, 0});
  World().RunSeconds(0.5);
  EXPECT_NEAR(Body(next).Position().y, 0.8f, 1e-3f);
}

// A cell turned into a trigger keeps its place among its lane's cells: a body
// held inside it hears one entry however long it stays, is never pushed, and
// leaves the cells beside it as solid as before.
TEST_F(ContactsTest, ACellTurnedIntoATriggerAmongItsLaneNeverPushesAndIsEnteredOnce) {
  SceneObject& lane = World().CreateObject("lane");
  Cell({-1, 0, 0}, &lane.transform);
  SceneObject& cell = Cell({0, 0, 0}, &lane.transform);
  Cell({1, 0, 0}, &lane.transform);
  World().RunFrames(2);
  auto& collider = *cell.GetComponent<BoxCollider>();
  collider.SetTrigger(true);
  SceneObject& held = Character({0, 0.3f, 0});
  Body(held).SetUseGravity(false);
  Probe& probe = held.AddComponent<Probe>();
  SceneObject& beside = Character({1, 0.85f, 0});
  World().RunSeconds(0.5);
  EXPECT_THAT(probe.entries, testing::ElementsAre(&collider));
  EXPECT_EQ(probe.begins + probe.stays, 0);
  EXPECT_NEAR(Body(held).Position().y, 0.3f, 1e-6f) << "a trigger does not push";
  EXPECT_NEAR(Body(beside).Position().y, 0.8f, 1e-3f);

  // Out and in again: a second entry.
  Body(held).MovePosition({0, 3, 0});
  World().RunSeconds(0.2);
  Body(held).MovePosition({0, 0.3f, 0});
  World().RunSeconds(0.2);
  EXPECT_EQ(probe.entries.size(), 2u);
}

TEST_F(ContactsTest, TriggerEntryIsReportedOncePerEntry) {
  SceneObject& gate = World().CreateObject("gate");
  gate.transform.SetPosition({0, 0, 5});
  gate.AddComponent<BoxCollider>(BoxColliderDef{.isTrigger = true});
  Probe& gateProbe = gate.AddComponent<Probe>();
  SceneObject& c = Character({0, 0, 0});
  Body(c).SetUseGravity(false);
  Probe& probe = c.AddComponent<Probe>();

  auto placeAt = [&](float z) {
    Body(c).MovePosition({0, 0, z});
    World().RunSeconds(0.2);
  };
  placeAt(5);
  placeAt(5.2f);  // still inside: no second entry
  EXPECT_EQ(probe.entries.size(), 1u);
  EXPECT_EQ(gateProbe.entries.size(), 1u);
  placeAt(8);
  placeAt(5);
  EXPECT_EQ(probe.entries.size(), 2u);
  EXPECT_EQ(gateProbe.entries.size(), 2u);
  EXPECT_EQ(probe.begins + probe.stays, 0) << "a trigger makes no contact reports";
  EXPECT_NEAR(Body(c).Position().z, 5.0f, 1e-6f) << "a trigger does not push";
}

// A body at rest has long stopped looking for new neighbours: whatever comes to
// be around it (a pickup out of its pool, a gate made there) is found at once.
TEST_F(ContactsTest, ATriggerThatComesToBeAroundARestingBodyReportsTheEntryAtTheNextStep) {
  struct Case {
    const char* name;
    bool pooled;  // made earlier out of the way and handed out here, or made here
    Vec3 size;
  };
  const Case cases[] = {
      {"made around it", false, Vec3(1.0f)}, {"out of a pool", true, Vec3(1.0f)}, {"a wide one", false, {6, 1, 6}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    Cell({0, 0, 0});
    SceneObject& body = Character({0, 0.8f, 0});
    Probe& probe = body.AddComponent<Probe>();
    SceneObject* gate = nullptr;
    const auto make = [&](Vec3 at) {
      gate = &World().CreateObject("gate");
      gate->transform.SetPosition(at);
      gate->AddComponent<BoxCollider>(BoxColliderDef{.size = c.size, .isTrigger = true});
    };
    if (c.pooled) {
      make({0, 0.8f, 0});
      gate->SetActive(false);
    }
    World().RunSeconds(1);
    ASSERT_NEAR(Body(body).Position().y, 0.8f, 1e-3f);
    if (c.pooled) {
      gate->SetActive(true);
    } else {
      make({0, 0.8f, 0});
    }
    RunOneStep();
    EXPECT_THAT(probe.entries, testing::ElementsAre(gate->GetComponent<BoxCollider>()));
  }
}

TEST_F(ContactsTest, TrafficDrivenByItsTransformIntoARestingBodyReportsTheEntry) {
  for (int x = -6; x <= 6; ++x) Cell({x, 0, 0});
  SceneObject& c = Character({0, 0.8f, 0});
  Probe& probe = c.AddComponent<Probe>();
  SceneObject& car = World().CreateObject("car");
  car.transform.SetPosition({-6, 1, 0});
  car.AddComponent<BoxCollider>(BoxColliderDef{.size = {2, 1, 0.9f}, .isTrigger = true});
  Probe& carProbe = car.AddComponent<Probe>();
  for (int frame = 0; frame < 60 && probe.entries.empty(); ++frame) {
    car.transform.Translate({0.1f, 0, 0});
    World().RunFrames(1);
  }
  EXPECT_THAT(probe.entries, testing::ElementsAre(car.GetComponent<BoxCollider>()));
  EXPECT_THAT(carProbe.entries, testing::ElementsAre(c.GetComponent<BoxCollider>()));
  EXPECT_NEAR(car.transform.Position().x, -1.3f, 0.25f) << "the entry comes when the boxes first touch";
}

}  // namespace
