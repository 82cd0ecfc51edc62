// The physics library's memory in play: once a scene is built, what play does
// to its colliders (first contacts, cells turned into triggers and back, pooled
// obstacles coming out, a lane moved) takes nothing more from the heap, and a
// scene built again in the same world lives on the blocks the last one left.
#include <gmock/gmock.h>

#include <vector>

#include "tests/engine/physics/PhysicsScene.h"

using namespace physics_test;

namespace {

class LibraryMemoryTest : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    if (!PhysicsWorld::LibraryMemoryRecycled()) GTEST_SKIP() << "every block goes to the heap in this build";
  }

  // Lanes of cells (more than the room made for a step's pairs), a character
  // above them and pooled obstacles waiting inactive.
  void BuildScene() {
    lane_ = &World().CreateObject("lane");
    cells_.clear();
    for (int z = 0; z < 4; ++z) {
      SceneObject& row = World().CreateObject("row", &lane_->transform);
      row.transform.SetLocalPosition({0, 0, static_cast<float>(z)});
      for (int x = -16; x <= 17; ++x) cells_.push_back(Cell({x, 0, 0}, &row.transform).GetComponent<BoxCollider>());
    }
    character_ = &Character({0.2f, 3.0f, 0});
    pooled_.clear();
    for (int i = 0; i < 6; ++i) {
      SceneObject& o = World().CreateObject("log");
      o.SetActive(false);
      o.transform.SetPosition({static_cast<float>(i) * 2.0f - 5.0f, 0.6f, 1.0f});
      o.AddComponent<BoxCollider>(BoxColliderDef{.size = Vec3(1.6f, 0.4f, 0.8f), .isTrigger = i % 2 == 0});
      pooled_.push_back(&o);
    }
    World().RunFrames(2);
  }

  // Play: the character lands, its cells drown and come back, the pool empties
  // and fills, the lane goes ahead.
  void Play() {
    World().RunSeconds(1.0);  // landed: the first contacts
    for (int round = 0; round < 3; ++round) {
      for (std::size_t i = 0; i < cells_.size(); ++i) cells_[i]->SetTrigger(i % 3 != 2);
      World().RunSeconds(0.2);
      for (SceneObject* o : pooled_) o->SetActive(true);
      World().RunSeconds(0.2);
      for (BoxCollider* c : cells_) c->SetTrigger(false);
      for (SceneObject* o : pooled_) o->SetActive(false);
      lane_->transform.SetPosition({0, 0, static_cast<float>(round + 1)});
      Body(*character_).MovePosition({0.2f, 1.0f, static_cast<float>(round + 1)});
      World().RunSeconds(0.3);
    }
  }

  void TearDownScene() {
    for (Transform* root : std::vector<Transform*>(World().Roots().begin(), World().Roots().end())) {
      World().Destroy(root->Object());
    }
    World().RunFrames(1);
  }

  SceneObject* lane_ = nullptr;
  SceneObject* character_ = nullptr;
  std::vector<BoxCollider*> cells_;
  std::vector<SceneObject*> pooled_;
};

TEST_F(LibraryMemoryTest, PlayAfterTheStartUpTakesNothingFromTheHeap) {
  BuildScene();
  const std::uint64_t taken = PhysicsWorld::LibraryAllocationCount();
  const std::uint64_t handed = PhysicsWorld::LibraryBlockCount();
  Play();
  EXPECT_GT(PhysicsWorld::LibraryBlockCount(), handed) << "play did use the library's memory";
  EXPECT_EQ(PhysicsWorld::LibraryAllocationCount(), taken);
  EXPECT_LT(Body(*character_).Position().y, 1.0f) << "the drowned cells let the character through at least once";
}

TEST_F(LibraryMemoryTest, ASceneBuiltAgainLivesOnWhatTheLastOneLeft) {
  std::vector<std::uint64_t> takenPerRound;
  for (int round = 0; round < 3; ++round) {
    const std::uint64_t before = PhysicsWorld::LibraryAllocationCount();
    BuildScene();
    Play();
    TearDownScene();
    takenPerRound.push_back(PhysicsWorld::LibraryAllocationCount() - before);
  }
  EXPECT_GT(takenPerRound[0], 0u);
  EXPECT_EQ(takenPerRound[1], 0u);
  EXPECT_EQ(takenPerRound[2], 0u);
}

}  // namespace
