// Visibility: OnBecameVisible once per time a renderer comes into some camera's view.
#include <gtest/gtest.h>

#include "engine/render/Render.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::WorldTest;

namespace {

class VisibleCounter : public Component {
 public:
  int count = 0;

 protected:
  void OnBecameVisible() override { ++count; }
};

class VisibilityTest : public WorldTest {
 protected:
  VisibilityTest() {
    SceneObject& c = World().CreateObject("Camera");
    camera = &c.AddComponent<Camera>();
    camera->rect = {0, 0, 0.5f, 1};
    box = MeshBuilder().Box({0, 0, 0}, {1, 1, 1}, Color::White()).Build("Box");
  }
  SceneObject& MakeThing(Vec3 position) {
    SceneObject& o = World().CreateObject("Thing");
    o.transform.SetPosition(position);
    o.AddComponent<MeshHolder>(box);
    o.AddComponent<MeshRenderer>();
    return o;
  }
  Camera* camera;
  std::shared_ptr<Mesh> box;
};

TEST_F(VisibilityTest, ReportsOnceUntilUnseenThenAgain) {
  SceneObject& thing = MakeThing({0, 0, 10});
  auto& counter = thing.AddComponent<VisibleCounter>();
  World().RunFrames(5);
  EXPECT_EQ(counter.count, 1);
  EXPECT_TRUE(thing.GetComponent<MeshRenderer>()->IsVisible());

  thing.transform.SetPosition({0, 0, -10});  // behind the camera
  World().RunFrames(2);
  EXPECT_EQ(counter.count, 1);
  EXPECT_FALSE(thing.GetComponent<MeshRenderer>()->IsVisible());
  thing.transform.SetPosition({0, 0, 10});
  World().RunFrames(2);
  EXPECT_EQ(counter.count, 2);

  // Switched off and on again in view: it was unseen meanwhile.
  thing.GetComponent<MeshRenderer>()->SetEnabled(false);
  World().RunFrames(1);
  thing.GetComponent<MeshRenderer>()->SetEnabled(true);
  World().RunFrames(1);
  EXPECT_EQ(counter.count, 3);
}

TEST_F(VisibilityTest, OnlyCamerasThatSeeTheLayerCount) {
  SceneObject& off = MakeThing({0, 0, 10});
  off.layer = 5;
  auto& counterOff = off.AddComponent<VisibleCounter>();
  SceneObject& wide = MakeThing({30, 0, 10});  // outside the half-screen's narrow view
  auto& counterWide = wide.AddComponent<VisibleCounter>();
  camera->cullingMask = ~(1u << 5);
  World().RunFrames(2);
  EXPECT_EQ(counterOff.count, 0);
  EXPECT_EQ(counterWide.count, 0);

  // A second camera that sees layer 5 and looks along +x finds both.
  SceneObject& c2 = World().CreateObject("Camera2");
  c2.transform.SetPositionAndRotation({0, 0, 10}, EulerDegrees(0, 90, 0));
  c2.AddComponent<Camera>().fieldOfView = 90;
  off.transform.SetPosition({5, 0, 10});
  World().RunFrames(1);
  EXPECT_EQ(counterOff.count, 1);
  EXPECT_EQ(counterWide.count, 1);
}

}  // namespace
