// Visibility: OnBecameVisible once per time a renderer comes into some camera's view.
#include <gtest/gtest.h>

#include "engine/render/Render.h"
#include "tests/engine/render/SeenCounter.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::SeenCounter;
using testing_support::WorldTest;

namespace {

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
  auto& counter = thing.AddComponent<SeenCounter>();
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
  auto& counterOff = off.AddComponent<SeenCounter>();
  SceneObject& wide = MakeThing({30, 0, 10});  // outside the half-screen's narrow view
  auto& counterWide = wide.AddComponent<SeenCounter>();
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

// The renderer keeps its mesh's sphere between frames: a new mesh, a mesh
// edited in place and a holder that goes must each be culled by what is drawn now.
TEST_F(VisibilityTest, CullsBySwappedEditedOrLostMeshes) {
  // Off to the side: a unit box there is out of the half-screen's view, a box
  // drawn 40 to the left of its object is in it.
  SceneObject& thing = MakeThing({40, 0, 10});
  auto* renderer = thing.GetComponent<MeshRenderer>();
  auto* holder = thing.GetComponent<MeshHolder>();
  auto shifted = MeshBuilder().Box({-40, 0, 0}, {1, 1, 1}, Color::White()).Build("Shifted");
  World().RunFrames(1);
  EXPECT_FALSE(renderer->IsVisible());

  holder->mesh = shifted;
  World().RunFrames(1);
  EXPECT_TRUE(renderer->IsVisible());
  holder->mesh = box;
  World().RunFrames(1);
  EXPECT_FALSE(renderer->IsVisible());

  // The same mesh, moved in place: its new bounds count.
  auto edited = std::make_shared<Mesh>(*box);
  holder->mesh = edited;
  World().RunFrames(1);
  EXPECT_FALSE(renderer->IsVisible());
  for (Vec3& p : edited->positions) p.x -= 40.0f;
  edited->MarkChanged();
  World().RunFrames(1);
  EXPECT_TRUE(renderer->IsVisible());

  // A holder destroyed, then a new one with a mesh out of view.
  World().Destroy(*holder);  // still there until the frame's end
  World().RunFrames(2);
  EXPECT_FALSE(renderer->IsVisible());
  thing.AddComponent<MeshHolder>(shifted);
  World().RunFrames(1);
  EXPECT_TRUE(renderer->IsVisible());
}

// The sphere test against a square 90° view from the origin along +z (near 0.3, far 300).
TEST_F(VisibilityTest, SphereTestMeetsEveryPlane) {
  camera->rect = {0, 0, 1, 1};
  camera->fieldOfView = 90;
  const Frustum f = Frustum::FromViewProjection(camera->ViewProjection(100, 100));
  struct Case {
    Vec3 center;
    float radius;
    bool inside;
  };
  const Case cases[] = {
      {{0, 0, 10}, 1, true},    {{20, 0, 10}, 1, false}, {{20, 0, 10}, 8, true},  // right
      {{-20, 0, 10}, 1, false}, {{0, 20, 10}, 1, false}, {{0, -20, 10}, 1, false},
      {{0, -20, 10}, 8, true},  {{0, 0, -5}, 1, false},  {{0, 0, -5}, 6, true},  // near
      {{0, 0, 310}, 4, false},  {{0, 0, 303}, 4, true},  {{0, 0, 10}, 0, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(f.IntersectsSphere(c.center, c.radius), c.inside)
        << c.center.x << "," << c.center.y << "," << c.center.z << " r " << c.radius;
  }
}

}  // namespace
