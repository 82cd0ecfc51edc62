// Visibility's shortcuts (kept spheres, four spheres a test, one frustum per
// camera a frame) against a direct test: every frame, each renderer's flag
// and its OnBecameVisible reports must be what a fresh sphere round what it
// draws (or round its group's box), tested against every camera, gives.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/Render.h"
#include "tests/engine/render/SeenCounter.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::SeenCounter;
using testing_support::WorldTest;

namespace {

struct Thing {
  SceneObject* object;
  const SceneObject* group;  // the group object it joined, or null: tested alone
  bool wasSeen = false;
  int reports = 0;
};

class VisibilityReferenceTest : public WorldTest {
 protected:
  VisibilityReferenceTest() {
    box = MeshBuilder().Box({0, 0, 0}, {1, 1, 1}, Color::White()).Build("Box");
    // Split views: the left one moves, the right one does not see layer 3.
    left = &MakeCamera("Left", {0, 0, 0.5f, 1});
    right = &MakeCamera("Right", {0.5f, 0, 0.5f, 1});
    right->cullingMask = ~(1u << 3);
    right->GetTransform().SetPositionAndRotation({30, 0, 0}, EulerDegrees(0, 20, 0));
  }
  Camera& MakeCamera(const char* name, Rect rect) {
    Camera& c = World().CreateObject(name).AddComponent<Camera>();
    c.rect = rect;
    return c;
  }
  Thing& Add(Vec3 at, SceneObject* parent = nullptr, const SceneObject* group = nullptr, int layer = 0) {
    SceneObject& o = World().CreateObject("Thing", parent ? &parent->transform : nullptr);
    o.layer = layer;
    o.transform.SetLocalPosition(at);
    o.AddComponent<MeshHolder>(box);
    o.AddComponent<MeshRenderer>();
    o.AddComponent<SeenCounter>();
    things.push_back({&o, group});
    return things.back();
  }
  SceneObject& AddLane(float z) {
    SceneObject& lane = World().CreateObject("Lane");
    lane.transform.SetPosition({0, 0, z});
    lane.AddComponent<RenderGroup>(Bounds{{-8, -0.5f, -0.5f}, {8, 0.5f, 0.5f}});
    return lane;
  }

  // The direct test: a new sphere every time, each camera's frustum from its own matrices.
  bool DirectlySeen(const Thing& t) {
    PlacedSphere sphere;
    std::uint32_t layers = 1u << t.object->layer;
    if (t.group) {
      sphere.Place(t.group->transform.LocalToWorld(), t.group->GetComponent<RenderGroup>()->bounds);
      layers = 1u;  // every member of a lane here is on layer 0
    } else {
      sphere.Place(t.object->transform.LocalToWorld(), box->GetBounds());
    }
    const int w = World().screen.width, h = World().screen.height;
    for (const Camera* c : {left, right}) {
      if (!(c->cullingMask & layers)) continue;
      if (Frustum::FromViewProjection(c->ViewProjection(w, h)).IntersectsSphere(sphere.center, sphere.radius)) {
        return true;
      }
    }
    return false;
  }
  void CheckEveryThing(int frame) {
    for (Thing& t : things) {
      const bool seen = t.object->ActiveInHierarchy() && DirectlySeen(t);
      if (seen && !t.wasSeen) ++t.reports;
      t.wasSeen = seen;
      EXPECT_EQ(t.object->GetComponent<MeshRenderer>()->IsVisible(), seen)
          << "frame " << frame << " at " << t.object->transform.Position().x << ","
          << t.object->transform.Position().z;
      EXPECT_EQ(t.object->GetComponent<SeenCounter>()->count, t.reports) << "frame " << frame;
    }
  }

  std::shared_ptr<Mesh> box;
  Camera* left;
  Camera* right;
  std::vector<Thing> things;
};

TEST_F(VisibilityReferenceTest, EveryFlagIsWhatADirectTestGives) {
  things.reserve(16);
  SceneObject& lane = AddLane(12);
  Thing& car = Add({-20, 0, 10});                       // slides across the left view's edge
  Thing& spinner = Add({6, 0, 9});                      // turns and grows: its radius changes
  Thing& member = Add({0, 0, 0}, &lane, &lane);         // a lane's cell
  Thing& runaway = Add({2, 0, 0}, &lane, &lane);        // a lane's vehicle that leaves the lane's box
  Thing& leaver = Add({-3, 0, 0}, &lane, &lane);        // re-parented out of the lane
  Thing& hidden = Add({1, 1, 8});                      // moved to a layer only the left view sees
  Thing& blinker = Add({0, -1, 14});                    // switched off and on: the lists change size
  Add({40, 0, 30});                                     // in the right view only
  for (int frame = 0; frame < 240; ++frame) {
    const float t = static_cast<float>(frame);
    car.object->transform.SetPosition({-20.0f + 0.25f * t, 0, 10});
    spinner.object->transform.SetLocalRotation(EulerDegrees(0, 7.0f * t, 3.0f * t));
    spinner.object->transform.SetLocalScale(Vec3(1.0f + 0.5f * std::sin(0.1f * t)));
    runaway.object->transform.SetLocalPosition({2.0f + 0.2f * t, 0, 0});
    // The lane swings so that it straddles the left view's edges, then leaves it.
    lane.transform.SetPosition({6.0f * std::sin(0.05f * t), 0, 12.0f + 0.1f * t});
    left->GetTransform().SetPositionAndRotation({0.05f * t, 0, 0}, EulerDegrees(0, 0.3f * t, 0));
    if (frame == 60) leaver.object->transform.SetParent(nullptr);  // still the lane's member
    if (frame == 90) {  // joins again, now alone
      leaver.object->SetActive(false);
      leaver.object->SetActive(true);
      leaver.group = nullptr;
    }
    if (frame % 17 == 0) blinker.object->SetActive(!blinker.object->ActiveSelf());
    if (frame == 150) hidden.object->layer = 3;
    World().RunFrames(1);
    CheckEveryThing(frame);
  }
  for (const Thing& t : {car, spinner, member, runaway, leaver}) {
    EXPECT_GT(t.reports, 0) << "each thing came into view at least once";
  }
}

}  // namespace
