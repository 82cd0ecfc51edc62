// Render groups: members tested together by the group's box, reporting as
// renderers do; members of a group that goes are tested on their own again.
#include <gtest/gtest.h>

#include "engine/render/Render.h"
#include "tests/engine/render/SeenCounter.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::SeenCounter;
using testing_support::WorldTest;

namespace {

class RenderGroupTest : public WorldTest {
 protected:
  RenderGroupTest() {
    World().CreateObject("Camera").AddComponent<Camera>();  // at the origin, looking along +z
    box = MeshBuilder().Box({0, 0, 0}, {1, 1, 1}, Color::White()).Build("Box");
  }
  // A row of `count` boxes along x under one group object at `at`; the group's box holds
  // only the middle one, so what the members see is plainly the group's.
  SceneObject& MakeRow(Vec3 at, int count) {
    SceneObject& row = World().CreateObject("Row");
    row.transform.SetPosition(at);
    row.AddComponent<RenderGroup>(Bounds{{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}});
    for (int i = 0; i < count; ++i) {
      SceneObject& cell = World().CreateObject("Cell", &row.transform);
      cell.transform.SetLocalPosition({static_cast<float>(i - count / 2) * 40.0f, 0.0f, 0.0f});
      cell.AddComponent<MeshHolder>(box);
      cell.AddComponent<MeshRenderer>();
      cell.AddComponent<SeenCounter>();
    }
    return row;
  }
  int Seen(SceneObject& row) {
    int n = 0;
    for (Transform* c : row.transform.Children()) n += c->Object().GetComponent<MeshRenderer>()->IsVisible();
    return n;
  }
  std::shared_ptr<Mesh> box;
};

TEST_F(RenderGroupTest, MembersAreSeenExactlyWhenTheGroupsBoxIs) {
  SceneObject& row = MakeRow({0, 0, 10}, 5);
  EXPECT_EQ(row.GetComponent<RenderGroup>()->MemberCount(), 5);
  World().RunFrames(3);
  EXPECT_EQ(Seen(row), 5) << "even the members far outside the view";
  for (Transform* c : row.transform.Children()) EXPECT_EQ(c->Object().GetComponent<SeenCounter>()->count, 1);
  row.transform.SetPosition({0, 0, -10});  // the group behind the camera
  World().RunFrames(2);
  EXPECT_EQ(Seen(row), 0);
  row.transform.SetPosition({0, 0, 10});
  World().RunFrames(1);
  for (Transform* c : row.transform.Children()) EXPECT_EQ(c->Object().GetComponent<SeenCounter>()->count, 2);
}

// The group's sphere is kept between frames: a box edited in place, or a
// group that grows, counts from the next test.
TEST_F(RenderGroupTest, AGroupsEditedBoxCountsAtOnce) {
  SceneObject& row = MakeRow({60, 0, 10}, 3);  // the group's box out of view
  auto* group = row.GetComponent<RenderGroup>();
  World().RunFrames(1);
  EXPECT_EQ(Seen(row), 0);
  group->bounds = {{-61, -0.5f, -0.5f}, {-59, 0.5f, 0.5f}};  // now round the world's middle
  World().RunFrames(1);
  EXPECT_EQ(Seen(row), 3);
  row.transform.SetLocalScale(Vec3(0.1f));  // shrunk towards its place off to the side
  World().RunFrames(1);
  EXPECT_EQ(Seen(row), 0);
}

TEST_F(RenderGroupTest, AMemberThatLeavesAndComesBackReportsAgain) {
  SceneObject& row = MakeRow({0, 0, 10}, 3);
  World().RunFrames(2);
  SceneObject& first = row.transform.Child(0).Object();
  first.SetActive(false);
  EXPECT_EQ(row.GetComponent<RenderGroup>()->MemberCount(), 2);
  World().RunFrames(1);
  first.SetActive(true);
  World().RunFrames(1);
  EXPECT_EQ(first.GetComponent<SeenCounter>()->count, 2);
  EXPECT_EQ(row.transform.Child(1).Object().GetComponent<SeenCounter>()->count, 1);
}

TEST_F(RenderGroupTest, WhenTheGroupGoesItsMembersAreTestedOnTheirOwn) {
  SceneObject& row = MakeRow({0, 0, 10}, 3);
  World().RunFrames(2);
  row.GetComponent<RenderGroup>()->SetEnabled(false);
  World().RunFrames(1);
  EXPECT_EQ(Seen(row), 1) << "only the middle box lies in the view";
  World().Destroy(row);
  World().RunFrames(1);  // members and group go together without a fault
}

}  // namespace
