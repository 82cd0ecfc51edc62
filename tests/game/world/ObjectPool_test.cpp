// The object pool: queue order, sibling order, growth and counts.
#include <gmock/gmock.h>

#include "game/world/ObjectPool.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::WorldTest;
using Velloran::ObjectPool;

namespace {

// Drives a pool through filling, hand-outs, returns and a reset, and checks it from two sides: the
// queue, seen through Size and the order of hand-outs, and the hierarchy, where a copy stays a
// child of the pool whether it waits or is out. Waiting and being active are separate matters, so
// a copy can be both. The counter is shared by the tests: a component on the tree template raises
// it, and the fixture sets it back to zero.
int created = 0;

class CountsCreation : public Component {
 protected:
  // Counts the creation moment, not the copying, so a copy whose creation is put off does not show
  // in the number yet.
  void OnCreate() override { ++created; }
};

class ObjectPoolTest : public WorldTest {
 protected:
  ObjectPoolTest() {
    created = 0;
    tree.name = "Arbol1";
    tree.position = {0, 0.5f, 0};
    tree.build = [](SceneObject& o) { o.AddComponent<CountsCreation>(); };
    rock.name = "Rock";
  }
  ObjectPool& MakePool() { return World().CreateObject("GrassPool").AddComponent<ObjectPool>(); }
  Template tree;
  Template rock;
};

TEST_F(ObjectPoolTest, SizeCountsTheWaitingCopies) {
  ObjectPool& pool = MakePool();
  pool.InitPool(tree, 3);
  EXPECT_EQ(pool.Size(), 3);
  EXPECT_EQ(created, 3) << "an active template's copies are created before they are put away";
  // Two of the three waiting copies go out, which leaves 1; the return below makes it 2 while the
  // other copy stays active.
  SceneObject* a = pool.GetFromPool();
  pool.GetFromPool();
  EXPECT_EQ(pool.Size(), 1);
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(a->ActiveSelf());
  EXPECT_EQ(a->name, "Arbol1(Clone)");
  EXPECT_EQ(a->transform.LocalPosition(), Vec3(0, 0.5f, 0));
  pool.ReturnToPool(*a, false);
  EXPECT_EQ(pool.Size(), 2);
  EXPECT_EQ(pool.GetAmountActiveObjects(), 1);
}

TEST_F(ObjectPoolTest, AnEmptyQueueGrowsByTheInitialAmount) {
  ObjectPool& pool = MakePool();
  pool.InitPool(tree, 1);
  SceneObject* first = pool.GetFromPool();
  // The first hand-out emptied the queue, so this one adds a single copy and hands it out at once:
  // none waits, two children exist.
  SceneObject* second = pool.GetFromPool();
  EXPECT_NE(first, second);
  EXPECT_EQ(pool.Size(), 0);
  EXPECT_EQ(pool.GetTransform().ChildCount(), 2);
}

TEST_F(ObjectPoolTest, AListPoolMixesAtRandomThenGrowsFromItsFirstTemplate) {
  ObjectPool& pool = MakePool();
  const Template* list[] = {&tree, &rock};
  Random::InitState(3);
  pool.InitPool(list, 90);
  int trees = 0;
  for (Transform* c : pool.GetTransform().Children()) trees += c->Object().name == "Arbol1(Clone)";
  // An even choice over 90 copies gives about 45 trees; the wide bounds ask for no more than a
  // real mix.
  EXPECT_GT(trees, 20);
  EXPECT_LT(trees, 70);
  // The 91st request finds the 90 copies gone and adds 90 more, which become children 90 to 179.
  for (int i = 0; i < 91; ++i) pool.GetFromPool();
  EXPECT_EQ(pool.GetTransform().ChildCount(), 180);
  int grownTrees = 0;
  for (int i = 90; i < 180; ++i) grownTrees += pool.GetTransform().Child(i).Object().name == "Arbol1(Clone)";
  EXPECT_EQ(grownTrees, 90);
  EXPECT_EQ(pool.GetAmountActiveObjects(), 91);
}

TEST_F(ObjectPoolTest, ReturnsGoToTheBackOfTheQueueAndOfTheSiblings) {
  ObjectPool& pool = MakePool();
  pool.InitPool(tree, 3);
  SceneObject* a = pool.GetFromPool();
  SceneObject* b = pool.GetFromPool();
  pool.ReturnToPool(*a, true);  // active while waiting
  EXPECT_TRUE(a->ActiveSelf());
  EXPECT_EQ(a->transform.SiblingIndex(), 2);
  EXPECT_EQ(b->transform.SiblingIndex(), 0);
  SceneObject* c = pool.GetFromPool();  // the third copy, then a again
  EXPECT_NE(c, a);
  EXPECT_EQ(pool.GetFromPool(), a);
}

TEST_F(ObjectPoolTest, ResetReturnsEveryChildOnceInItsFormerOrder) {
  ObjectPool& pool = MakePool();
  pool.InitPool(tree, 4);
  std::vector<SceneObject*> out;
  for (int i = 0; i < 4; ++i) out.push_back(pool.GetFromPool());
  pool.ReturnToPool(*out[1], true);  // reorders the children: 0 2 3 1
  // The copy just returned is the one waiting, so this takes it out again and all four are out at
  // the reset.
  pool.GetFromPool();
  pool.ResetPool(false);
  EXPECT_EQ(pool.Size(), 4);
  EXPECT_EQ(pool.GetAmountActiveObjects(), 0);
  const std::vector<SceneObject*> expected = {out[0], out[2], out[3], out[1]};
  for (SceneObject* e : expected) EXPECT_EQ(pool.GetFromPool(), e);
}

TEST_F(ObjectPoolTest, ActiveCountHonoursInactiveParents) {
  ObjectPool& pool = MakePool();
  pool.InitPool(tree, 90);
  for (int i = 0; i < 12; ++i) pool.GetFromPool();
  EXPECT_EQ(pool.GetAmountActiveObjects(), 12);
  // The twelve copies are not touched themselves; they stop counting because an object above them
  // is inactive.
  pool.Object().SetActive(false);
  EXPECT_EQ(pool.GetAmountActiveObjects(), 0);
}

TEST_F(ObjectPoolTest, ACopyDestroyedWhileWaitingIsSkipped) {
  ObjectPool& pool = MakePool();
  pool.InitPool(tree, 3);
  std::vector<SceneObject*> out;
  for (int i = 0; i < 3; ++i) out.push_back(pool.GetFromPool());
  for (SceneObject* o : out) pool.ReturnToPool(*o, false);
  World().Destroy(*out[0]);  // gone at the end of the frame: not yet
  EXPECT_EQ(pool.GetFromPool(), out[1]);
  World().Destroy(*out[2]);
  World().RunFrames(1);  // gone for good
  // Only dead copies were left: the queue counts as empty and grows.
  SceneObject* grown = pool.GetFromPool();
  ASSERT_NE(grown, nullptr);
  EXPECT_FALSE(grown->IsDestroyed());
  EXPECT_TRUE(grown->ActiveSelf());
  EXPECT_EQ(pool.Size(), 2);
  EXPECT_EQ(pool.GetTransform().Children().size(), 4u);  // out[1] and the three new copies
}

TEST_F(ObjectPoolTest, TheQueueKeepsItsOrderAcrossManyCycles) {
  ObjectPool& pool = MakePool();
  pool.InitPool(tree, 5);
  std::vector<SceneObject*> first;
  for (int i = 0; i < 5; ++i) first.push_back(pool.GetFromPool());
  for (SceneObject* o : first) pool.ReturnToPool(*o, false);
  for (int round = 0; round < 40; ++round) {
    SceneObject* o = pool.GetFromPool();
    // Each hand-out and return turns the queue of five by one place, so round 7 gives first[2].
    EXPECT_EQ(o, first[static_cast<std::size_t>(round % 5)]) << "round " << round;
    pool.ReturnToPool(*o, false);
  }
  EXPECT_EQ(pool.Size(), 5);
}

TEST_F(ObjectPoolTest, ANonPositiveAmountHandsOutNothing) {
  ObjectPool& pool = MakePool();
  pool.InitPool(tree, 0);
  // Growth is by the initial amount, here zero, so the empty queue stays empty and the caller gets
  // null.
  EXPECT_EQ(pool.GetFromPool(), nullptr);
  EXPECT_EQ(pool.Size(), 0);
}

// A pool filled while a scene is being built (its creation moments wait for the
// scene's end) still has its copies created before they are put away.
class FillsOnCreate : public Component {
 public:
  // Must be set before the creation moment, which reads through it. Inside a build that moment
  // waits, so it can be assigned after AddComponent.
  const Template* tree = nullptr;

 protected:
  void OnCreate() override { Object().GetComponent<ObjectPool>()->InitPool(*tree, 4); }
};

TEST_F(ObjectPoolTest, CopiesAreCreatedAtOnceEvenDuringASceneBuild) {
  World().Build([&] {    // the scene
    World().Build([&] {  // a part of it, as content builds the world
      SceneObject& o = World().CreateObject("GrassPool");
      o.AddComponent<ObjectPool>();
      o.AddComponent<FillsOnCreate>().tree = &tree;
    });
    // The inner build has ended and the pool is filled, but the outer one is still open: the
    // copies' own creation did not wait for it.
    EXPECT_EQ(created, 4) << "while the scene is still being built";
    World().CreateObject("Later");
  });
  EXPECT_EQ(created, 4);
}

}  // namespace
