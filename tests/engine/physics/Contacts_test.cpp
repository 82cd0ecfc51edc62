// Contact and trigger reports on small physical scenes stepped frame by frame.
#include <gmock/gmock.h>

#include <cmath>
#include <vector>

#include "engine/physics/Physics.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::WorldTest;

namespace {

// Records every report its object receives.
class Probe : public Component {
 public:
  int begins = 0;
  int stays = 0;
  std::vector<Vec3> normals;  // of the latest report
  std::vector<Collider*> entries;

 protected:
  void OnContactBegin(const Collision& c) override {
    ++begins;
    Keep(c);
  }
  void OnContactStay(const Collision& c) override {
    ++stays;
    Keep(c);
  }
  void OnTriggerEntry(Collider& other) override { entries.push_back(&other); }

 private:
  void Keep(const Collision& c) {
    normals.clear();
    for (const ContactPoint& p : c.contacts) normals.push_back(p.normal);
  }
};

class ContactsTest : public WorldTest {
 protected:
  SceneObject& Cell(Vec3 at, Transform* parent = nullptr) {
    SceneObject& o = World().CreateObject("cell", parent);
    o.transform.SetLocalPosition(at);
    o.AddComponent<BoxCollider>();
    return o;
  }
  SceneObject& Character(Vec3 at) {
    SceneObject& o = World().CreateObject("character");
    o.transform.SetPosition(at);
    o.AddComponent<RigidBody>(RigidBodyDef{.constraints = Freeze::Rotation, .sleepThreshold = 0});
    o.AddComponent<BoxCollider>(BoxColliderDef{.size = Vec3(0.6f)});
    return o;
  }
};

TEST_F(ContactsTest, ABodyRestingOnCellsReadsAFloorNormalAndKeepsReportingIt) {
  for (int x = -1; x <= 1; ++x) Cell({x, 0, 0});
  SceneObject& c = Character({0, 0.85f, 0});
  Probe& probe = c.AddComponent<Probe>();
  World().RunSeconds(2);
  EXPECT_EQ(probe.begins, 1);
  EXPECT_GT(probe.stays, 90) << "at rest the contact is reported at every step";
  ASSERT_FALSE(probe.normals.empty());
  for (Vec3 n : probe.normals) EXPECT_NEAR(n.y, 1.0f, 1e-5f);
  EXPECT_NEAR(c.GetComponent<RigidBody>()->Position().y, 0.8f, 1e-3f);
  EXPECT_NEAR(c.transform.Position().y, 0.8f, 1e-3f) << "the transform follows the body";
}

}  // namespace
