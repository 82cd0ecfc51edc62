// A body meeting a group of static boxes comes out of each step exactly as it
// does with the physics library's own handling of the pair, while the group
// loses and regains children under it and the body slides across many of them.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/physics/Bindings.h"
#include "engine/physics/GroupCollision.h"

namespace {

using engine::GroupCollision;

// Two worlds with the same content run side by side, one with a GroupCollision::Registration on
// its dispatcher and one without. Scene builds a floor of 16 by 3 unit boxes in one group and
// drops a 0.6 box on it. The test gives both scenes the same pushes and the same child changes,
// steps them, then compares body positions, manifolds and contact indices. Since all other input
// is equal, a difference points to the pair handling.
struct Scene {
  explicit Scene(bool ours) {
    if (ours) registration = std::make_unique<GroupCollision::Registration>(dispatcher, config);
    world.setGravity({0, -9.81f, 0});
    for (int x = 0; x < 16; ++x) {
      for (int z = 0; z < 3; ++z) {
        cells.push_back(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)));
        // The shape gets a bare pointer, so cells has to own the boxes for as long as the group is
        // in use.
        shape.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(x, 0, z)), cells.back().get());
      }
    }
    group.setCollisionShape(&shape);
    group.setUserIndex(engine::kStaticGroup);
    world.addCollisionObject(&group);
    btVector3 inertia;
    bodyShape.calculateLocalInertia(1, inertia);
    body = std::make_unique<btRigidBody>(1.0f, nullptr, &bodyShape, inertia);
    // The body's underside starts at 0.9 - 0.3 = 0.6, a gap of 0.1 above the floor's top at 0.5,
    // over the middle row.
    body->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(1, 0.9f, 1)));
    body->setAngularFactor(0);
    body->setActivationState(DISABLE_DEACTIVATION);
    world.addRigidBody(body.get());
  }
  ~Scene() {
    // Both objects leave the world first: members die in reverse order, so body and group would
    // otherwise be gone while the world still pointed to them.
    world.removeRigidBody(body.get());
    world.removeCollisionObject(&group);
  }

  // Declaration order counts here. The world is destroyed before the registration, and the
  // registration before the dispatcher and config it was given.
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  std::unique_ptr<GroupCollision::Registration> registration;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  engine::GroupShape shape;
  btCollisionObject group;
  std::vector<std::unique_ptr<btBoxShape>> cells;
  btBoxShape bodyShape{btVector3(0.3f, 0.3f, 0.3f)};
  std::unique_ptr<btRigidBody> body;
};

TEST(GroupCollisionTest, ABodyOnAChangingGroupStepsExactlyAsWithTheLibrarysOwnPairs) {
  Scene library(false), ours(true);
  int contactsSeen = 0;
  for (int step = 0; step < 600; ++step) {
    for (Scene* s : {&library, &ours}) {
      if (step % 40 == 0) s->body->setLinearVelocity({step % 80 == 0 ? 1.5f : -1.2f, 0, 0.4f});
      // Children leave and come back: the last child takes a leaver's place,
      // and the places the body's pairs know change.
      if (step % 25 == 10 && s->shape.getNumChildShapes() > 30) s->shape.removeChildShapeByIndex((step * 7) % 30);
      // Step 35 also removes a child just above, so the new box goes in after the removal. There
      // 35 / 50 gives x = 0, where a box still stands, so two children can share one spot. The
      // same box shape serves each added child.
      if (step % 50 == 35) {
        s->shape.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3((step / 50) % 16, 0, 1)),
                               s->cells.front().get());
      }
      // With 0 as the substep limit Bullet takes one step of exactly 1/60 s, without gathering
      // time.
      s->world.stepSimulation(1.0f / 60.0f, 0);
    }
    const btTransform& a = library.body->getWorldTransform();
    const btTransform& b = ours.body->getWorldTransform();
    // Compared as raw bytes, with no tolerance, since a tiny difference would grow over 600 steps.
    ASSERT_EQ(std::memcmp(&a.getOrigin(), &b.getOrigin(), sizeof(btVector3)), 0)
        << "step " << step << ": " << a.getOrigin().x() << " vs " << b.getOrigin().x();
    // Equal counts are needed before the same index m may be used on both dispatchers.
    ASSERT_EQ(library.dispatcher.getNumManifolds(), ours.dispatcher.getNumManifolds()) << "step " << step;
    for (int m = 0; m < ours.dispatcher.getNumManifolds(); ++m) {
      const btPersistentManifold* l = library.dispatcher.getManifoldByIndexInternal(m);
      const btPersistentManifold* o = ours.dispatcher.getManifoldByIndexInternal(m);
      ASSERT_EQ(l->getNumContacts(), o->getNumContacts()) << "step " << step;
      for (int p = 0; p < o->getNumContacts(); ++p) {
        EXPECT_EQ(l->getContactPoint(p).m_index0, o->getContactPoint(p).m_index0) << "step " << step;
        EXPECT_EQ(l->getContactPoint(p).m_index1, o->getContactPoint(p).m_index1) << "step " << step;
      }
      contactsSeen += o->getNumContacts();
    }
  }
  EXPECT_GT(contactsSeen, 600) << "the body rested on the group most of the time";
  EXPECT_GT(ours.body->getWorldTransform().getOrigin().y(), 0.5f) << "and never fell through it";
}

}  // namespace
