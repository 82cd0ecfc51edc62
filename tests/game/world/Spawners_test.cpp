// The obstacle spawners, their manager and the pickup spawner.
#include <gmock/gmock.h>

#include <cmath>
#include <set>
#include <stdexcept>

#include "game/world/Collectible.h"
#include "tests/game/world/WorldScene.h"

using namespace engine;
using testing_support::WorldSceneTest;
using Velloran::ObjectPool;
using Velloran::PowerUpSpawner;

namespace {

// Follows obstacles and pickups out of their pools and back. The manager finds a spawner by name
// among its children, places what the pool hands out, turns it if asked, and later takes a whole
// list back and empties it. Pickups go through static functions of their spawner and come back by
// a direct call or by raising their own event, and either way may be tried twice. The tests look
// at the pools through the hierarchy and at the log through its captured lines.
class SpawnerTest : public WorldSceneTest {
 protected:
  // Counts whatever has been captured so far, so a test compares the number before and after a
  // call.
  int DebugLines() {
    int n = 0;
    for (const LogLine& l : World().log.Captured()) n += l.level == LogLevel::Debug;
    return n;
  }
  ObjectPool& PoolOf(ObstacleSpawnerManager& m, const char* name) {
    for (Transform* c : m.GetTransform().Children()) {
      if (c->Object().name == name) return *c->Object().GetComponent<ObjectPool>();
    }
    // An unknown name ends the test here, as there is no pool to refer to.
    throw std::runtime_error("no such spawner");
  }
};

TEST_F(SpawnerTest, TheManagerAddressesItsSpawnersByNameAndLogsEachHandOut) {
  ObstacleSpawnerManager& m = MakeManager(20);
  EXPECT_EQ(ObstacleSpawnerManager::Instance(), &m);
  const int before = DebugLines();
  SceneObject* tree = m.SpawnObstacle("GrassPool", {2.0f, 0.55f, 4.0f}, true);
  ASSERT_NE(tree, nullptr);
  EXPECT_TRUE(tree->name == "Tree(Clone)" || tree->name == "Arbol1(Clone)");
  EXPECT_TRUE(tree->ActiveSelf());
  EXPECT_EQ(tree->transform.Position(), Vec3(2.0f, 0.55f, 4.0f));
  EXPECT_EQ(DebugLines(), before + 1);
  EXPECT_TRUE(Logged("GrassPool", LogLevel::Debug));
  EXPECT_EQ(m.SpawnObstacle("SandPool", {0, 0, 0}, true), nullptr);
  EXPECT_EQ(DebugLines(), before + 1) << "an unknown name writes nothing";
}

TEST_F(SpawnerTest, WithoutDebugLoggingTheSpawnLineIsDropped) {
  ObstacleSpawnerManager& m = MakeManager(5);
  // Capture stops first and the lines kept from the set-up are cleared next, so a line found below
  // could come from the hand-out alone.
  World().log.StopCapture();
  World().log.ClearCaptured();
  m.SpawnObstacle("WaterPool", {0, 0, 0}, true);
  EXPECT_TRUE(World().log.Captured().empty());
}

TEST_F(SpawnerTest, TheLastManagerCreatedIsTheInstance) {
  MakeManager(2);
  ObstacleSpawnerManager& second = MakeManager(2);
  EXPECT_EQ(ObstacleSpawnerManager::Instance(), &second);
  World().Destroy(second.Object());
  World().RunFrames(1);
  // The first manager still exists, but the instance does not fall back to it.
  EXPECT_EQ(ObstacleSpawnerManager::Instance(), nullptr);
}

TEST_F(SpawnerTest, ASpawnerFillsItsPoolWithARandomMixAndGrowsFromItsFirstTemplate) {
  ObstacleSpawnerManager& m = MakeManager(90);
  ObjectPool& grass = PoolOf(m, "GrassPool");
  EXPECT_EQ(grass.Size(), 90);
  int big = 0;
  for (Transform* c : grass.GetTransform().Children()) big += c->Object().name == "Arbol1(Clone)";
  // An even choice over 90 copies gives about 45 big trees; the bounds leave 20 on either side.
  EXPECT_GT(big, 25);
  EXPECT_LT(big, 65);
  for (int i = 0; i < 91; ++i) m.SpawnObstacle("GrassPool", {0, 0, 0}, false);
  EXPECT_EQ(grass.GetTransform().ChildCount(), 180);
  // Child 179 is the last of the 90 copies added by growth, so its name shows the first template
  // whatever the random mix was.
  EXPECT_EQ(grass.GetTransform().Child(179).Object().name, "Tree(Clone)");
}

TEST_F(SpawnerTest, TurnsAreWholeDegreesOrKept) {
  // A pool of one hands out the same object each time, which lets the test follow one rotation
  // through many returns.
  ObstacleSpawnerManager& m = MakeManager(1);
  SceneObject* o = m.SpawnObstacle("GrassPool", {0, 0, 0}, false);
  o->transform.SetRotation(EulerDegrees(0.0f, 120.0f, 0.0f));
  std::vector<Ref<SceneObject>> list = {o};
  m.DespawnObstacle("GrassPool", list);
  EXPECT_TRUE(list.empty());
  EXPECT_FALSE(o->ActiveSelf());
  // Without a turn the object keeps the rotation it had when it went back, here 120 degrees.
  EXPECT_EQ(m.SpawnObstacle("GrassPool", {1, 0, 0}, false), o);
  EXPECT_NEAR(AngleDegrees(o->transform.Rotation(), EulerDegrees(0.0f, 120.0f, 0.0f)), 0.0f, 1e-3f);
  std::set<int> yaws;
  // Shares the obstacle's parent, so both world rotations are worked out through the same
  // transforms and can be compared exactly.
  SceneObject& turnedByHand = World().CreateObject("TurnedByHand", o->transform.Parent());
  for (int i = 0; i < 200; ++i) {
    std::vector<Ref<SceneObject>> one = {o};
    m.DespawnObstacle("GrassPool", one);
    // A copy of the generator is drawn from instead of the world's own, so the coming draw is
    // foretold without being used up.
    RandomGenerator next = World().random;  // the draw the hand-out makes
    m.SpawnObstacle("GrassPool", {0, 0, 0}, true);
    turnedByHand.transform.SetRotation(EulerDegrees(0.0f, static_cast<float>(next.Range(0, 360)), 0.0f));
    EXPECT_EQ(o->transform.Rotation(), turnedByHand.transform.Rotation()) << "the turn drawn, to the bit";
    const float yaw = ToEulerDegrees(o->transform.Rotation()).y;
    const float whole = std::round(yaw);
    EXPECT_NEAR(yaw, whole, 1e-2f);
    // Brings negative angles and a full turn into 0 to 359: -90 becomes 270, and 360 becomes 0.
    yaws.insert(static_cast<int>(whole + 360.0f) % 360);
  }
  // Repeats are expected: 200 even draws over 360 degrees give about 154 different values on
  // average.
  EXPECT_GT(yaws.size(), 150u);
}

TEST_F(SpawnerTest, AnUnknownNameOnDespawnIsASetupFaultThatLosesNothing) {
  ObstacleSpawnerManager& m = MakeManager(1);
  std::vector<Ref<SceneObject>> list = {nullptr};
  m.DespawnObstacle("SandPool", list);
  // The list is emptied even though no spawner took it, and the unknown name is written to the
  // log.
  EXPECT_TRUE(list.empty());
  EXPECT_TRUE(Logged("SandPool"));
}

TEST_F(SpawnerTest, PickupsComeOutAndGoBackOnceAndThePoolGrowsByFive) {
  MakePickups();
  // The spawner was made last, so it is the last root; the name check guards this against a change
  // in the scene.
  const Transform& pool = World().Roots().back()->Object().transform;
  ASSERT_EQ(pool.Object().name, "PowerUpSpawner");
  EXPECT_EQ(pool.ChildCount(), 5);
  std::vector<SceneObject*> out;
  // The sixth request finds the five copies gone, so five more are made and four of them are left
  // waiting.
  for (int i = 0; i < 6; ++i) out.push_back(PowerUpSpawner::SpawnPowerUp({static_cast<float>(i), 1.0f, 12.0f}));
  EXPECT_EQ(pool.ChildCount(), 10);
  EXPECT_EQ(out[5]->transform.Position(), Vec3(5.0f, 1.0f, 12.0f));
  PowerUpSpawner::DespawnPowerUp(*out[0]);
  PowerUpSpawner::DespawnPowerUp(*out[0]);  // a second return is ignored: the queue never holds it twice
  EXPECT_FALSE(out[0]->ActiveSelf());
  // Four waited and the first return made it five; a second entry for the same pickup would make
  // six.
  EXPECT_EQ(pool.Object().GetComponent<ObjectPool>()->Size(), 5);
}

// Collected with an effect, a pickup is back in the pool at once; its lane's recycling
// later leaves it there, and it is handed out again with one join to its event.
TEST_F(SpawnerTest, ACollectedPickupGoesBackThroughItsEvent) {
  // Set before the pickups are made, because the pool copies the template as it is then.
  pickup.build = [](SceneObject& o) { o.AddComponent<Velloran::Collectible>(); };
  MakePickups();
  SceneObject* p = PowerUpSpawner::SpawnPowerUp({1.0f, 1.0f, 20.0f});
  auto* buff = p->GetComponent<Velloran::Collectible>();
  ASSERT_NE(buff, nullptr);
  EXPECT_EQ(buff->onPickup.ListenerCount(), 1u);
  buff->onPickup.Raise(*p);
  EXPECT_FALSE(p->ActiveSelf());
  EXPECT_FALSE(PowerUpSpawner::IsOut(*p));
  PowerUpSpawner::DespawnPowerUp(*p);  // the lane's return comes later and changes nothing
  auto& pool = *p->transform.Parent()->Object().GetComponent<ObjectPool>();
  EXPECT_EQ(pool.Size(), 5);
  // The pickup went to the back of a queue of five, so it takes all five hand-outs to bring it out
  // again.
  for (int i = 0; i < 5; ++i) PowerUpSpawner::SpawnPowerUp({0, 1, 30.0f + static_cast<float>(i)});
  EXPECT_TRUE(p->ActiveSelf()) << "handed out again last";
  // A join at each hand-out would show as two listeners here, and one raise would then return the
  // pickup twice.
  EXPECT_EQ(buff->onPickup.ListenerCount(), 1u);
  buff->onPickup.Raise(*p);
  EXPECT_FALSE(p->ActiveSelf());
}

// Joined when the pool makes them, at start-up, not at their first hand-out during play.
TEST_F(SpawnerTest, EveryCopyIsJoinedWhenThePoolMakesItAndAnswersOnlyWhileOut) {
  pickup.build = [](SceneObject& o) { o.AddComponent<Velloran::Collectible>(); };
  MakePickups();
  const Transform& pool = World().Roots().back()->Object().transform;
  ASSERT_EQ(pool.ChildCount(), 5);
  for (Transform* copy : pool.Children()) {
    EXPECT_EQ(copy->Object().GetComponent<Velloran::Collectible>()->onPickup.ListenerCount(), 1u);
  }
  // Nothing has been handed out yet, so any child is a waiting copy.
  SceneObject& waiting = pool.Child(0).Object();
  waiting.GetComponent<Velloran::Collectible>()->onPickup.Raise(waiting);
  EXPECT_FALSE(waiting.ActiveSelf());
  EXPECT_EQ(pool.Object().GetComponent<ObjectPool>()->Size(), 5) << "a copy not out is not queued again";
  SceneObject* p = PowerUpSpawner::SpawnPowerUp({1.0f, 1.0f, 20.0f});
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->GetComponent<Velloran::Collectible>()->onPickup.ListenerCount(), 1u) << "no second join";
}

TEST_F(SpawnerTest, WithoutAPickupSpawnerNoPickupComes) {
  MakePickups();
  World().Destroy(World().Roots().back()->Object());
  // The spawner is gone at the end of the frame; after that the static call has no spawner to ask
  // and gives null.
  World().RunFrames(1);
  EXPECT_EQ(PowerUpSpawner::SpawnPowerUp({0, 1, 0}), nullptr);
}

}  // namespace
