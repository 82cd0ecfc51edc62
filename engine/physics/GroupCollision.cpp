/*
 * Collides a static group of colliders with one other object, keeping a Bullet algorithm for each
 * child whose box meets the other's. Registration puts its creators in the dispatcher's table, and
 * a creator hands pairs without a static group to the library's own. A test first refreshes the
 * kept contacts, then walks the group's tree, where LeafCallback finds or makes the algorithms,
 * and lastly drops pairs whose boxes came apart. Kept pairs are sorted by child index and hold
 * only while the group's revision stands.
 */
#include "engine/physics/GroupCollision.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>

#include "engine/physics/Bindings.h"

namespace engine {

// Made in the dispatcher's pool, whose blocks are sized for the library's own algorithms.
static_assert(sizeof(GroupCollision) <= sizeof(btCompoundCollisionAlgorithm));

namespace {

// The cast relies on CreateCollisionAlgorithm, which builds a GroupCollision only for an object
// marked kStaticGroup.
const btCompoundShape& GroupOf(const btCollisionObjectWrapper* w) {
  return *static_cast<const btCompoundShape*>(w->getCollisionShape());
}

// The other's box in the world, worked out when first needed and then kept for
// the rest of the test: most pairs with a group touch none of its children.
class OtherBox {
 public:
  explicit OtherBox(const btCollisionObjectWrapper* other) : other_(other) {}
  // The kept box is right only while the other object stays put, so an OtherBox lives for a single
  // processCollision call, shared by the tree walk and the final drop loop.
  bool Meets(const btVector3& min, const btVector3& max) {
    if (!made_) {
      other_->getCollisionShape()->getAabb(other_->getWorldTransform(), min_, max_);
      made_ = true;
    }
    return TestAabbAgainstAabb2(min, max, min_, max_);
  }

 private:
  const btCollisionObjectWrapper* other_;
  bool made_ = false;
  btVector3 min_, max_;
};

// The algorithm sits in memory from the dispatcher, so it is destroyed by hand and its block given
// back; a plain delete would free it the wrong way.
void Destroy(btDispatcher& dispatcher, btCollisionAlgorithm* algorithm) {
  algorithm->~btCollisionAlgorithm();
  dispatcher.freeCollisionAlgorithm(algorithm);
}

}  // namespace

// Taking the group's revision here keeps the first test from seeing a change that never happened.
GroupCollision::GroupCollision(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
                               const btCollisionObjectWrapper* body1, bool swapped)
    : btActivatingCollisionAlgorithm(ci, body0, body1),
      swapped_(swapped),
      sharedManifold_(ci.m_manifold),
      revision_(GroupOf(swapped ? body1 : body0).getUpdateRevision()) {}

GroupCollision::~GroupCollision() { DropAll(); }

void GroupCollision::DropAll() {
  for (int i = 0; i < touching_.size(); ++i) Destroy(*m_dispatcher, touching_[i].algorithm);
  touching_.resize(0);
}

// Later entries shift down instead of the last one filling the gap, because LeafCallback's search
// needs ascending child indices.
void GroupCollision::Drop(int at) {
  Destroy(*m_dispatcher, touching_[at].algorithm);
  for (int i = at + 1; i < touching_.size(); ++i) touching_[i - 1] = touching_[i];
  touching_.pop_back();
}

void GroupCollision::getAllContactManifolds(btManifoldArray& out) {
  for (int i = 0; i < touching_.size(); ++i) touching_[i].algorithm->getAllContactManifolds(out);
}

// A child whose box meets the other's: tested with the algorithm of its pair,
// made on its first touch and kept while the boxes meet.
struct GroupCollision::LeafCallback final : btDbvt::ICollide {
  GroupCollision& self;
  const btCollisionObjectWrapper* group;
  const btCollisionObjectWrapper* other;
  const btDispatcherInfo& info;
  btManifoldResult* result;
  OtherBox& otherBox;

  LeafCallback(GroupCollision& self, const btCollisionObjectWrapper* group, const btCollisionObjectWrapper* other,
               const btDispatcherInfo& info, btManifoldResult* result, OtherBox& otherBox)
      : self(self), group(group), other(other), info(info), result(result), otherBox(otherBox) {}

  void Process(const btDbvtNode* leaf) override {
    const int child = leaf->dataAsInt;
    const btCompoundShape& shape = GroupOf(group);
    const btCollisionShape* childShape = shape.getChildShape(child);
    const btTransform childPlacement = group->getWorldTransform() * shape.getChildTransform(child);

    btVector3 min0, max0;
    childShape->getAabb(childPlacement, min0, max0);
    // The reach is 0 for ordinary contacts and positive for a closest-points query. With a reach
    // of 0.5, a child spanning 0 to 1 on an axis is tested as -0.5 to 1.5.
    const btScalar reach = result->m_closestPointDistanceThreshold;
    min0 -= btVector3(reach, reach, reach);
    max0 += btVector3(reach, reach, reach);
    if (gCompoundChildShapePairCallback && !gCompoundChildShapePairCallback(other->getCollisionShape(), childShape))
      return;
    // The tree compared boxes along the group's axes; this compares them along the world's. With
    // no reach it is the same test as the final drop loop's, so a pair made here is not dropped
    // again in the same call.
    if (!otherBox.Meets(min0, max0)) return;

    btCollisionObjectWrapper childWrap(group, childShape, group->getCollisionObject(), childPlacement, -1, child);
    btCollisionAlgorithm* algorithm = nullptr;
    bool passing = false;  // a closest-points query's algorithm, not kept
    if (reach > 0) {
      // A query gets no shared manifold, which keeps its points out of the pair's lasting
      // contacts.
      algorithm = self.m_dispatcher->findAlgorithm(&childWrap, other, nullptr, BT_CLOSEST_POINT_ALGORITHMS);
      passing = true;
    } else {
      auto& touching = self.touching_;
      int at = 0;
      while (at < touching.size() && touching[at].child < child) ++at;
      // The scan stops at the child's entry or at the place where it belongs. With children 2, 5
      // and 9 kept, child 7 stops at index 2: 9 moves to index 3 and 7 takes its place.
      if (at < touching.size() && touching[at].child == child) {
        algorithm = touching[at].algorithm;
      } else {
        algorithm = self.m_dispatcher->findAlgorithm(&childWrap, other, self.sharedManifold_,
                                                     BT_CONTACT_POINT_ALGORITHMS);
        touching.push_back({});
        for (int i = touching.size() - 1; i > at; --i) touching[i] = touching[i - 1];
        touching[at] = {child, algorithm};
      }
    }

    // The result has its own order of bodies, so the group's side is found by comparing objects.
    // That side is pointed at the child for the test, and the child's index becomes the shape
    // identifier, which tells whose contact it is.
    const bool groupFirst = result->getBody0Internal() == group->getCollisionObject();
    const btCollisionObjectWrapper* kept = groupFirst ? result->getBody0Wrap() : result->getBody1Wrap();
    if (groupFirst) {
      result->setBody0Wrap(&childWrap);
      result->setShapeIdentifiersA(-1, child);
    } else {
      result->setBody1Wrap(&childWrap);
      result->setShapeIdentifiersB(-1, child);
    }
    algorithm->processCollision(&childWrap, other, info, result);
    // The wrapper must go back before returning: childWrap is a local, and the result outlives it.
    if (groupFirst) {
      result->setBody0Wrap(kept);
    } else {
      result->setBody1Wrap(kept);
    }
    if (passing) Destroy(*self.m_dispatcher, algorithm);
  }
};

void GroupCollision::processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                                      const btDispatcherInfo& info, btManifoldResult* result) {
  const btCollisionObjectWrapper* group = swapped_ ? body1 : body0;
  const btCollisionObjectWrapper* other = swapped_ ? body0 : body1;
  const btCompoundShape& shape = GroupOf(group);

  // Children joined or left: their places in the group changed, start afresh.
  if (shape.getUpdateRevision() != revision_) {
    DropAll();
    revision_ = shape.getUpdateRevision();
  }
  // Checked after the revision, so a group that has lost its last child has already dropped its
  // pairs.
  if (shape.getNumChildShapes() == 0) return;

  // The points of every pair still in touch follow their colliders first.
  for (int i = 0; i < touching_.size(); ++i) {
    // Emptied for each pair because getAllContactManifolds appends; otherwise earlier pairs would
    // be refreshed again.
    manifolds_.resize(0);
    touching_[i].algorithm->getAllContactManifolds(manifolds_);
    for (int m = 0; m < manifolds_.size(); ++m) {
      if (manifolds_[m]->getNumContacts() == 0) continue;
      // refreshContactPoints works on the manifold the result holds, so each is lent to it in turn
      // and then taken away.
      result->setPersistentManifold(manifolds_[m]);
      result->refreshContactPoints();
      result->setPersistentManifold(nullptr);
    }
  }
  manifolds_.resize(0);

  // The children whose boxes meet the other's box, found in the group's tree.
  const btTransform otherInGroup = group->getWorldTransform().inverse() * other->getWorldTransform();
  btVector3 min, max;
  // The tree holds boxes in the group's space, so the other is brought there. With a group at x =
  // 10 and an unrotated unit cube at x = 12, the cube spans 1.5 to 2.5.
  other->getCollisionShape()->getAabb(otherInGroup, min, max);
  const btScalar reach = result->m_closestPointDistanceThreshold;
  min -= btVector3(reach, reach, reach);
  max += btVector3(reach, reach, reach);
  const ATTRIBUTE_ALIGNED16(btDbvtVolume) bounds = btDbvtVolume::FromMM(min, max);
  OtherBox otherBox(other);
  LeafCallback callback(*this, group, other, info, result, otherBox);
  const btDbvt* tree = shape.getDynamicAabbTree();
  // The walk borrows the stack_ member, so its room is reused from one test to the next.
  tree->collideTVNoStackAlloc(tree->m_root, bounds, stack_, callback);

  // Pairs whose boxes no longer meet are dropped.
  for (int i = 0; i < touching_.size();) {
    const int child = touching_[i].child;
    const btTransform childPlacement = group->getWorldTransform() * shape.getChildTransform(child);
    btVector3 min0, max0;
    shape.getChildShape(child)->getAabb(childPlacement, min0, max0);
    if (otherBox.Meets(min0, max0)) {
      ++i;
    } else {
      // The index stays put, since Drop has moved the next pair into this place.
      Drop(i);
    }
  }
}

btCollisionAlgorithm* GroupCollision::CreateFunc::CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                                           const btCollisionObjectWrapper* body0,
                                                                           const btCollisionObjectWrapper* body1) {
  const btCollisionObjectWrapper* group = m_swapped ? body1 : body0;
  // Registration covers compound shapes in general, so the choice is made for each pair: a
  // compound that is not a static group gets the library's algorithm.
  if (group->getCollisionObject()->getUserIndex() != kStaticGroup)
    return fallback->CreateCollisionAlgorithm(ci, body0, body1);
  void* room = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(GroupCollision));
  return new (room) GroupCollision(ci, body0, body1, m_swapped);
}

GroupCollision::Registration::Registration(btCollisionDispatcher& dispatcher, btCollisionConfiguration& config) {
  for (int other = 0; other < MAX_BROADPHASE_COLLISION_TYPES; ++other) {
    // Two compounds together keep the library's own algorithm.
    if (other == COMPOUND_SHAPE_PROXYTYPE) continue;
    const auto add = [&](int a, int b, bool swapped) {
      // The dispatcher is given a bare pointer while funcs owns the creator, so the registration
      // must last as long as the dispatcher uses it.
      funcs.push_back(std::make_unique<CreateFunc>(config.getCollisionAlgorithmCreateFunc(a, b), swapped));
      dispatcher.registerCollisionCreateFunc(a, b, funcs.back().get());
    };
    // Both orders are registered because the table is looked up by first and second type; the flag
    // says which side is the compound.
    add(COMPOUND_SHAPE_PROXYTYPE, other, false);
    add(other, COMPOUND_SHAPE_PROXYTYPE, true);
  }
}

}  // namespace engine
