#pragma once
// A small physical scene for the physics tests: unit-cube cells, a character
// (a 0.6 box on a body with rotation frozen that never sleeps) and a probe
// that records the reports its object receives.
#include <vector>

#include "engine/physics/Physics.h"
#include "tests/support/TestWorld.h"

namespace physics_test {

using namespace engine;

class Probe : public Component {
 public:
  int begins = 0;
  int stays = 0;
  std::vector<Vec3> normals;  // of the latest contact report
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

class PhysicsTest : public testing_support::WorldTest {
 protected:
  SceneObject& Cell(Vec3 at, Transform* parent = nullptr, int layer = 0) {
    SceneObject& o = World().CreateObject("cell", parent);
    o.layer = layer;
    o.transform.SetLocalPosition(at);
    o.AddComponent<BoxCollider>();
    return o;
  }
  SceneObject& Character(Vec3 at, int layer = 0) {
    SceneObject& o = World().CreateObject("character");
    o.layer = layer;
    o.transform.SetPosition(at);
    o.AddComponent<RigidBody>(RigidBodyDef{.constraints = Freeze::Rotation, .sleepThreshold = 0});
    o.AddComponent<BoxCollider>(BoxColliderDef{.size = Vec3(0.6f)});
    return o;
  }
  static RigidBody& Body(SceneObject& o) { return *o.GetComponent<RigidBody>(); }
  std::uint64_t Steps() { return Physics::Current().StepCount(); }
  // Runs frames until exactly one more physics step has happened.
  void RunOneStep() {
    const std::uint64_t before = Steps();
    while (Steps() == before) World().RunFrames(1);
  }
};

}  // namespace physics_test
