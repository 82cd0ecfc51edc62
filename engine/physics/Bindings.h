#pragma once
// Private to the physics module: what colliders, bodies and the world hold in Bullet.
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

class Collider;
class RigidBody;
class SceneObject;
class Transform;
struct StaticGroup;

// userIndex of a Bullet object: what its userPointer points to.
enum BulletOwner : int { kStaticCollider = 1, kStaticGroup = 2, kBody = 3 };

struct ColliderBinding {
  std::unique_ptr<btCollisionShape> shape;  // sized for `scale`
  Vec3 scale{1.0f};
  btCollisionObject object;  // in the world while the collider stands alone
  bool inWorld = false;
  StaticGroup* group = nullptr;  // or a child of its siblings' group
  int child = -1;
  btTransform local;  // its placement in the group
  // The transform's own values `local` and `scale` were last worked out from:
  // while they and the parent's basis stand, moving the parent moves the group only.
  Vec3 seenPosition{0.0f};
  Quat seenRotation{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 seenScale{1.0f};
};

// The shape of a group. Its bound is the union of its children's boxes, which
// the root of the children's tree already holds (each box is placed there as
// it is added or moved, and every branch is merged again when a child goes):
// reading it there gives the very values of a recount over every child, at no
// cost, where the library's own recount visits them all (a pool of some 150
// trees, for each tree that leaves it).
class GroupShape final : public btCompoundShape {
 public:
  GroupShape() : btCompoundShape(true) {}
  void recalculateLocalAabb() override;
};

// Solid static colliders that share a parent (the cells of a lane, the trees
// on it) and a layer are one Bullet object: moving the parent moves one object.
// A child that turns into a trigger (a cell turned into deep water) stays: its
// touches are reported as a trigger's and taken out before the solver runs.
struct StaticGroup {
  const Transform* parent = nullptr;
  int layer = 0;
  GroupShape compound;
  btCollisionObject object;
  std::vector<Collider*> children;  // in the compound's order
  bool inWorld = false;
  bool queued = false;    // in this step's list of groups to place again
  bool reshaped = false;  // a child moved within the group
  // The parent's turn and scale (the first three columns of its placement) when
  // last looked at, and whether they changed at the pass that looked.
  std::array<Vec4, 3> parentBasis{};
  std::uint64_t basisPass = 0;
  bool basisChanged = true;
};

struct BodyBinding {
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  std::vector<Collider*> colliders;  // the compound's children, in order
  Vec3 writtenPosition{0.0f};        // the placement last written to the transform
  Quat writtenRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// Layers decide which pairs meet; colliders that never move by themselves
// (static ones, kinematic bodies) never meet each other, so the thousands of
// touching cells of a match make no pairs at all.
struct LayerFilter final : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

struct ContactReport {
  Collider* self;
  Collider* other;
  std::uint32_t first;
  std::uint32_t count;
  bool begin;
};

struct TriggerPair {
  std::uint64_t key;
  Collider* a;
  Collider* b;
};

struct PhysicsWorld::Impl {
  // The library's world, with a look at the step's contacts just before the
  // solver sees them.
  class SteppedWorld final : public btDiscreteDynamicsWorld {
   public:
    SteppedWorld(Impl& owner, btCollisionDispatcher& dispatcher, btBroadphaseInterface& broadphase,
                 btConstraintSolver& solver, btCollisionConfiguration& config)
        : btDiscreteDynamicsWorld(&dispatcher, &broadphase, &solver, &config), owner_(owner) {}
    void solveConstraints(btContactSolverInfo& info) override;

   private:
    Impl& owner_;
  };

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  SteppedWorld dynamics{*this, dispatcher, broadphase, solver, config};
  LayerFilter filter;

  std::vector<RigidBody*> bodies;  // in the simulation, in order of joining
  // Static objects (standing colliders, groups) live in the broadphase only:
  // out of the library's list of objects, which its step walks in full several
  // times (to refresh bounds, to sort islands, to save kinematic states) only
  // to pass over every static one. They are listed by layer (a sweep looks at
  // its mask's layers only); each keeps its place in its list in userIndex2.
  std::array<std::vector<btCollisionObject*>, 32> statics;
  std::array<std::size_t, 32> collidersOnLayer{};  // made so far: room kept in each list
  std::vector<std::unique_ptr<StaticGroup>> groups;
  std::vector<StaticGroup*> movedGroups;
  bool groupEmptied = false;
  std::uint64_t followPass = 0;  // FollowMovedTransforms calls so far
  std::uint32_t nextId = 1;
  int colliderCount = 0;

  // One step's reports, and the pairs in touch at the previous step.
  std::vector<ContactPoint> points;
  std::vector<ContactReport> contacts;
  std::vector<TriggerPair> triggers;
  std::vector<TriggerPair> groupedTriggerTouches;  // taken out of the step's contacts before the solver
  std::vector<std::uint64_t> solidKeys, previousSolidKeys, triggerKeys, previousTriggerKeys;

  void AddToBroadphase(btCollisionObject& o, int layer, LayerMask mask);
  void RemoveFromBroadphase(btCollisionObject& o);
  static Collider* ColliderOf(const btCollisionObject* o, int child);
  void TakeOutGroupedTriggers();
  static SceneObject& ReceiverOf(const Collider& c);
  void WakeBodies();
};

inline btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat FromBt(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
inline btTransform Placement(Vec3 position, Quat rotation) { return btTransform(ToBt(rotation), ToBt(position)); }

// Room in the physics library's memory for a collider to stand alone in the
// broadphase: made with each collider, left to the next when it goes.
void MakeRoomToStandAlone();
void LeaveRoomToStandAlone();

int LayerOf(const SceneObject& o);  // 0 for a layer outside 0..31
Vec3 AbsScale(Vec3 s);
std::unique_ptr<btCollisionShape> MakeShape(const Collider& c, Vec3 scale);
// The body a collider belongs to: the nearest one, on its object or a parent, that is switched on.
RigidBody* NearestBody(const Collider& c);

}  // namespace engine
