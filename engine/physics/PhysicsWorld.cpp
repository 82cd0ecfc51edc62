// The simulation over Bullet, and how its results reach the scene.
//
// Static colliders (StaticColliders.cpp) sleep in the broadphase, grouped by
// parent; only those whose transforms moved (the world's watched-transform list)
// are placed again, so a lane of cells moves without any rebuild and a step never
// looks at colliders that stood still. Static colliders never meet each other.
//
// Reports: after each step the contact manifolds are read once. A pair with a
// trigger on either side goes into the step's trigger set; any other pair with a
// point at distance <= 0 gives each side a contact report (begin when the pair
// had no contact in the previous step, stay otherwise). Trigger entries are the
// pairs of this step's set missing from the previous step's. Reports are plain
// values in buffers, delivered together once the step is over, so no handler
// runs while Bullet is inside its step. Pairs are keyed by collider ids given in
// order of first registration, which keeps the order of delivery reproducible.
#include "engine/physics/PhysicsWorld.h"

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Bindings.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RecyclingAllocator.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

namespace {

// Bullet's memory: blocks dropped when pairs part serve the pairs made next.
// Under the sanitizers every block goes to the heap and back, so that a use of
// a freed block is caught rather than hidden by its reuse.
#ifdef LANEHOP_NO_BULLET_RECYCLING
constexpr bool kRecycleBulletMemory = false;
#else
constexpr bool kRecycleBulletMemory = true;
#endif
RecyclingAllocator& BulletMemory() {
  static auto* const memory = new RecyclingAllocator(kRecycleBulletMemory);  // outlives every Bullet object
  return *memory;
}
void* BulletAlloc(std::size_t size, int alignment) {
  return BulletMemory().Allocate(size, static_cast<std::size_t>(alignment));
}
void BulletFree(void* block) { BulletMemory().Free(block); }
int liveWorlds = 0;  // kept memory goes back to the heap when the last one goes

// Any collider may come to stand alone in the broadphase (a cell turned into a
// trigger leaves its lane's group; a pooled obstacle comes out), and all of them
// at once. The blocks that takes (its shape, a proxy, a leaf of the tree and the
// branch above it) are set aside when the collider is made, at start-up, so that
// none of this takes anything from the heap during play. A collider that goes
// leaves its room to the next one made.
std::size_t liveColliders = 0;  // made and not yet gone, in every world
std::size_t roomFor = 0;        // colliders whose blocks are set aside

}  // namespace

void MakeRoomToStandAlone() {
  if (++liveColliders <= roomFor) return;
  ++roomFor;
  RecyclingAllocator& memory = BulletMemory();
  memory.Reserve(std::max(sizeof(btBoxShape), sizeof(btSphereShape)), 1);
  memory.Reserve(sizeof(btDbvtProxy), 1);
  memory.Reserve(sizeof(btDbvtNode), 2);
}

void LeaveRoomToStandAlone() { --liveColliders; }

namespace {

std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) {
  return a < b ? (std::uint64_t{a} << 32) | b : (std::uint64_t{b} << 32) | a;
}

constexpr float kSweepSlack = 0.05f;  // beyond a sweep's own reach, where a touch may still be found

// A sweep that honours a layer mask and the rule for triggers, and names the child hit.
struct SweepCallback final : btCollisionWorld::ConvexResultCallback {
  LayerMask mask = kAllLayers;
  bool hitTriggers = true;
  const btCollisionObject* object = nullptr;
  int child = -1;
  btVector3 point, normal;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if ((static_cast<std::uint32_t>(proxy->m_collisionFilterGroup) & mask) == 0) return false;
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return hitTriggers || o->hasContactResponse();
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    const int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    if (!hitTriggers && r.m_hitCollisionObject->getUserIndex() == kStaticGroup) {
      // A trigger among a group's solid children (the group answers contacts).
      const auto& children = static_cast<const StaticGroup*>(r.m_hitCollisionObject->getUserPointer())->children;
      if (part >= 0 && part < static_cast<int>(children.size()) &&
          children[static_cast<std::size_t>(part)]->IsTrigger()) {
        return m_closestHitFraction;
      }
    }
    m_closestHitFraction = r.m_hitFraction;
    object = r.m_hitCollisionObject;
    child = part;
    normal = normalInWorldSpace ? r.m_hitNormalLocal : object->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    point = r.m_hitPointLocal;
    return r.m_hitFraction;
  }
};

}  // namespace

bool LayerFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
  if ((a->m_collisionFilterGroup & b->m_collisionFilterMask) == 0) return false;
  if ((b->m_collisionFilterGroup & a->m_collisionFilterMask) == 0) return false;
  const auto* oa = static_cast<const btCollisionObject*>(a->m_clientObject);
  const auto* ob = static_cast<const btCollisionObject*>(b->m_clientObject);
  return !(oa->isStaticOrKinematicObject() && ob->isStaticOrKinematicObject());
}

Collider* PhysicsWorld::Impl::ColliderOf(const btCollisionObject* o, int child) {
  auto pick = [child](const std::vector<Collider*>& list) -> Collider* {
    if (child < 0 || child >= static_cast<int>(list.size())) return list.empty() ? nullptr : list.front();
    return list[static_cast<std::size_t>(child)];
  };
  switch (o->getUserIndex()) {
    case kStaticCollider:
      return static_cast<Collider*>(o->getUserPointer());
    case kStaticGroup:
      return pick(static_cast<StaticGroup*>(o->getUserPointer())->children);
    default:
      return pick(static_cast<RigidBody*>(o->getUserPointer())->binding_->colliders);
  }
}

SceneObject& PhysicsWorld::Impl::ReceiverOf(const Collider& c) {
  return c.AttachedRigidBody() ? c.AttachedRigidBody()->Object() : c.Object();
}

// As the library adds an object (its bound as its shape gives it, no margin),
// but into the broadphase alone. The library would look for the new object's
// pairs in both of its trees, among hundreds of static objects it never pairs
// with a static one: only the bodies are asked here.
void PhysicsWorld::Impl::AddToBroadphase(btCollisionObject& o, int layer, LayerMask mask) {
  btVector3 low, high;
  o.getCollisionShape()->getAabb(o.getWorldTransform(), low, high);
  broadphase.m_deferedcollide = true;  // no search of the trees in createProxy
  auto* proxy = static_cast<btDbvtProxy*>(broadphase.createProxy(low, high, o.getCollisionShape()->getShapeType(), &o,
                                                                 static_cast<int>(LayerBit(layer)),
                                                                 static_cast<int>(mask), &dispatcher));
  broadphase.m_deferedcollide = false;
  o.setBroadphaseHandle(proxy);
  std::vector<btCollisionObject*>& list = statics[static_cast<std::size_t>(layer)];
  o.setUserIndex2(static_cast<int>(list.size()));
  list.push_back(&o);
  const btCollisionObjectArray& moving = dynamics.getCollisionObjectArray();
  for (int i = 0; i < moving.size(); ++i) {
    auto* other = static_cast<btDbvtProxy*>(moving[i]->getBroadphaseHandle());
    if (!Intersect(other->leaf->volume, proxy->leaf->volume)) continue;
    broadphase.getOverlappingPairCache()->addOverlappingPair(proxy, other);  // the filter has its say there
    ++broadphase.m_newpairs;
  }
}

void PhysicsWorld::Impl::RemoveFromBroadphase(btCollisionObject& o) {
  btBroadphaseProxy* proxy = o.getBroadphaseHandle();
  const auto layer =
      static_cast<std::size_t>(std::countr_zero(static_cast<std::uint32_t>(proxy->m_collisionFilterGroup)));
  broadphase.getOverlappingPairCache()->cleanProxyFromPairs(proxy, &dispatcher);
  broadphase.destroyProxy(proxy, &dispatcher);
  o.setBroadphaseHandle(nullptr);
  std::vector<btCollisionObject*>& list = statics[layer];
  const auto index = static_cast<std::size_t>(o.getUserIndex2());
  list[index] = list.back();
  list[index]->setUserIndex2(static_cast<int>(index));
  list.pop_back();
}

void PhysicsWorld::Impl::SteppedWorld::solveConstraints(btContactSolverInfo& info) {
  owner_.TakeOutGroupedTriggers();
  btDiscreteDynamicsWorld::solveConstraints(info);
}

// A trigger inside a solid group meets bodies as the group does, through the
// library's contacts; its touches are noted here for the step's reports and
// removed, so that nothing pushes against it. Everything else is left as found.
void PhysicsWorld::Impl::TakeOutGroupedTriggers() {
  groupedTriggerTouches.clear();
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* mf = dispatcher.getManifoldByIndexInternal(i);
    const btCollisionObject* o0 = mf->getBody0();
    const btCollisionObject* o1 = mf->getBody1();
    if (o0->getUserIndex() != kStaticGroup && o1->getUserIndex() != kStaticGroup) continue;
    bool noted = false;
    for (int p = mf->getNumContacts() - 1; p >= 0; --p) {
      const btManifoldPoint& pt = mf->getContactPoint(p);
      Collider* a = ColliderOf(o0, pt.m_index0);
      Collider* b = ColliderOf(o1, pt.m_index1);
      if (!a || !b || !(a->IsTrigger() || b->IsTrigger())) continue;
      if (!noted && pt.getDistance() <= 0) {
        groupedTriggerTouches.push_back({PairKey(a->id_, b->id_), a, b});
        noted = true;
      }
      mf->removeContactPoint(p);
    }
  }
}

void PhysicsWorld::Impl::WakeBodies() {
  for (RigidBody* b : bodies) b->binding_->body->activate(true);
}

void PhysicsWorld::OverlappingLayerPairs(std::vector<std::pair<int, int>>& out) const {
  auto* cache = const_cast<btDbvtBroadphase&>(impl_->broadphase).getOverlappingPairCache();
  const btBroadphasePairArray& pairs = cache->getOverlappingPairArray();
  for (int i = 0; i < pairs.size(); ++i) {
    const auto layerOf = [](const btBroadphaseProxy* p) {
      return std::countr_zero(static_cast<std::uint32_t>(p->m_collisionFilterGroup));
    };
    const int a = layerOf(pairs[i].m_pProxy0), b = layerOf(pairs[i].m_pProxy1);
    out.emplace_back(std::min(a, b), std::max(a, b));
  }
}

std::uint64_t PhysicsWorld::LibraryAllocationCount() { return BulletMemory().HeapAllocations(); }
std::uint64_t PhysicsWorld::LibraryBlockCount() { return BulletMemory().Requests(); }
bool PhysicsWorld::LibraryMemoryRecycled() { return kRecycleBulletMemory; }

namespace {
// Installed once, before the first world makes anything in Bullet (only worlds
// and the bindings they make hold Bullet objects), and never taken out: a block
// must go back to the allocator it came from.
struct InstallBulletMemory {
  InstallBulletMemory() { btAlignedAllocSetCustomAligned(BulletAlloc, BulletFree); }
};
}  // namespace

PhysicsWorld::PhysicsWorld(World& world) : world_(world) {
  static InstallBulletMemory installed;
  ++liveWorlds;
  impl_ = std::make_unique<Impl>();
  layerMasks_.fill(kAllLayers);
  impl_->dynamics.setGravity(ToBt(gravity_));
  impl_->broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&impl_->filter);
  impl_->dynamics.setForceUpdateAllAabbs(false);
  // A body's bound is where it is, not stretched to where it may be after the
  // next step: contacts are found where bodies stand at each step, and a body
  // that moves on finds its new pairs as its place in the tree is refreshed.
  impl_->dynamics.getDispatchInfo().m_useContinuous = false;
  // Fat bounds stretched ahead of whatever moves, by three times its own half
  // size: a vehicle crossing a lane refreshes its place in the tree (and looks
  // for new pairs) every dozen steps or so rather than every few.
  impl_->broadphase.setVelocityPrediction(3.0f);
  impl_->dynamics.setLatencyMotionStateInterpolation(false);
  // Room for the pairs of a busy step, made once: a match's first contacts take
  // nothing from the heap. Each new pair may take a few small blocks in the
  // library (a compound's table of child pairs, its list of child algorithms, a
  // row of the pair cache, the solver's rows for its points), and an array of
  // the library that grows takes a block of the next class up; the reports
  // take a few entries.
  Impl& m = *impl_;
  constexpr std::size_t kPairRoom = 64;
  for (std::size_t size = RecyclingAllocator::kSmallestClass; size <= 16 * 1024; size *= 2) {
    BulletMemory().Reserve(size, size <= 1024 ? kPairRoom : kPairRoom / 8);
  }
  m.points.reserve(kPairRoom * 8);
  m.contacts.reserve(kPairRoom * 2);
  m.triggers.reserve(kPairRoom * 2);
  m.groupedTriggerTouches.reserve(kPairRoom);
  for (auto* keys : {&m.solidKeys, &m.previousSolidKeys, &m.triggerKeys, &m.previousTriggerKeys})
    keys->reserve(kPairRoom);
}

PhysicsWorld::~PhysicsWorld() {
  // Bodies and colliders normally leave before the world goes; detach any left.
  auto& objects = impl_->dynamics.getCollisionObjectArray();
  while (objects.size() > 0) impl_->dynamics.removeCollisionObject(objects[objects.size() - 1]);
  for (auto& list : impl_->statics) {
    while (!list.empty()) impl_->RemoveFromBroadphase(*list.back());
  }
  impl_.reset();
  if (--liveWorlds == 0) {
    BulletMemory().Release();
    roomFor = 0;
  }
}

int PhysicsWorld::ColliderCount() const { return impl_->colliderCount; }

// ---- bodies -------------------------------------------------------------------

void PhysicsWorld::AddBody(RigidBody& body) {
  if (body.binding_) return;
  body.binding_ = std::make_unique<BodyBinding>();
  Transform& t = body.GetTransform();
  t.SetWatched(true);
  body.position_ = t.Position();
  body.rotation_ = t.Rotation();
  body.previousPosition_ = body.position_;
  body.previousRotation_ = body.rotation_;
  body.binding_->writtenPosition = body.position_;
  body.binding_->writtenRotation = body.rotation_;
  btRigidBody::btRigidBodyConstructionInfo info(body.def_.mass, nullptr, nullptr);
  body.binding_->body = std::make_unique<btRigidBody>(info);
  btRigidBody& rb = *body.binding_->body;
  rb.setUserPointer(&body);
  rb.setUserIndex(kBody);
  rb.setWorldTransform(Placement(body.position_, body.rotation_));
  rb.setInterpolationWorldTransform(rb.getWorldTransform());
  impl_->bodies.push_back(&body);

  // Colliders that were static until now (made before the body) join it.
  std::vector<Collider*> found;
  body.Object().GetComponentsInChildren(found);
  for (Collider* c : found) {
    if (!c->simulated_ || c->body_ || NearestBody(*c) != &body) continue;
    RemoveCollider(*c);
    AddColliderToBody(*c, body);
  }
  UpdateBody(body);
}

void PhysicsWorld::Bind(Collider& c) {
  if (c.id_ == 0) {
    c.id_ = impl_->nextId++;
    // Room for every collider made so far on its layer to stand alone or head a
    // group, made as they are made: one out of a pool in play takes nothing from the heap.
    const auto layer = static_cast<std::size_t>(LayerOf(c.Object()));
    const std::size_t made = ++impl_->collidersOnLayer[layer];
    if (impl_->statics[layer].capacity() < made) impl_->statics[layer].reserve(2 * made);
  }
  if (c.binding_) return;
  c.binding_ = std::make_unique<ColliderBinding>();
}

void PhysicsWorld::AddColliderToBody(Collider& c, RigidBody& body) {
  Bind(c);
  c.simulated_ = true;
  ++impl_->colliderCount;
  c.body_ = &body;
  body.binding_->colliders.push_back(&c);
}

void PhysicsWorld::RemoveBody(RigidBody& body) {
  if (!body.binding_) return;
  BodyBinding& b = *body.binding_;
  if (b.body->isInWorld()) impl_->dynamics.removeRigidBody(b.body.get());
  std::erase(impl_->bodies, &body);
  std::vector<Collider*> colliders = std::move(b.colliders);
  body.binding_.reset();
  // Its colliders that stay switched on become static (or join a body further up).
  for (Collider* c : colliders) {
    c->body_ = nullptr;
    c->simulated_ = false;
    --impl_->colliderCount;
    if (c->IsActiveAndEnabled()) AddCollider(*c);
  }
}

// Rebuilds the body's shape and settings: a rare event (a collider joined or
// left, a setting changed), done by taking the body out and putting it back.
void PhysicsWorld::UpdateBody(RigidBody& body) {
  if (!body.binding_) return;
  BodyBinding& b = *body.binding_;
  btRigidBody& rb = *b.body;
  if (rb.isInWorld()) impl_->dynamics.removeRigidBody(&rb);

  // A body of one collider on its own object, centred, is that collider's shape.
  // Several make a compound with a tree of its children, so that a body meets a
  // lane's group child pair by child pair, only where their bounds overlap;
  // without one the library walks every cell of the lane for each child, at
  // every step.
  const Transform& bt = body.GetTransform();
  bool allTriggers = !b.colliders.empty();
  b.compound.reset();
  if (b.colliders.size() == 1 && &b.colliders.front()->GetTransform() == &bt &&
      b.colliders.front()->Center() == Vec3(0.0f)) {
    Collider& c = *b.colliders.front();
    ColliderBinding& cb = *c.binding_;
    cb.scale = AbsScale(bt.LossyScale());
    cb.shape = MakeShape(c, cb.scale);
    rb.setCollisionShape(cb.shape.get());
    allTriggers = c.IsTrigger();
  } else {
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.colliders.size()));
    const Quat inverseRotation = glm::inverse(bt.Rotation());
    const Vec3 origin = bt.Position();
    for (Collider* c : b.colliders) {
      ColliderBinding& cb = *c->binding_;
      const Transform& ct = c->GetTransform();
      cb.scale = AbsScale(ct.LossyScale());
      cb.shape = MakeShape(*c, cb.scale);
      const Vec3 local = inverseRotation * (ct.TransformPoint(c->Center()) - origin);
      compound->addChildShape(Placement(local, inverseRotation * ct.Rotation()), cb.shape.get());
      allTriggers = allTriggers && c->IsTrigger();
    }
    rb.setCollisionShape(compound.get());
    b.compound = std::move(compound);
  }

  const RigidBodyDef& d = body.def_;
  const bool dynamic = !d.isKinematic && d.mass > 0.0f;
  btVector3 inertia(0, 0, 0);
  if (dynamic && !b.colliders.empty()) rb.getCollisionShape()->calculateLocalInertia(d.mass, inertia);
  rb.setMassProps(dynamic ? d.mass : 0.0f, inertia);
  int flags =
      rb.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
  if (d.isKinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  if (allTriggers) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  rb.setCollisionFlags(flags);
  rb.setLinearFactor(btVector3(HasFlag(d.constraints, Freeze::PositionX) ? 0 : 1,
                               HasFlag(d.constraints, Freeze::PositionY) ? 0 : 1,
                               HasFlag(d.constraints, Freeze::PositionZ) ? 0 : 1));
  rb.setAngularFactor(btVector3(HasFlag(d.constraints, Freeze::RotationX) ? 0 : 1,
                                HasFlag(d.constraints, Freeze::RotationY) ? 0 : 1,
                                HasFlag(d.constraints, Freeze::RotationZ) ? 0 : 1));
  // A body the simulation may not turn keeps its spin at zero, and the gyroscopic
  // term of a spin of zero is zero: the solver is spared working it out each step.
  const bool turns = !HasFlag(d.constraints, Freeze::Rotation);
  if (turns) {
    rb.setFlags(rb.getFlags() | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
  } else {
    rb.setFlags(rb.getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
  }
  rb.setRestitution(0);
  if (d.useGravity) {
    rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
  } else {
    rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rb.setGravity(btVector3(0, 0, 0));
  }
  const int group = static_cast<int>(LayerBit(LayerOf(body.Object())));
  impl_->dynamics.addRigidBody(&rb, group,
                               static_cast<int>(layerMasks_[static_cast<std::size_t>(LayerOf(body.Object()))]));
  if (d.isKinematic || d.sleepThreshold <= 0.0f) {
    rb.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    const float speed = std::sqrt(2.0f * d.sleepThreshold);
    rb.setSleepingThresholds(speed, speed);
    rb.forceActivationState(ACTIVE_TAG);
  }
  rb.activate(true);
}

void PhysicsWorld::TurnBodyNow(RigidBody& body) {
  if (!body.binding_) return;
  btRigidBody& rb = *body.binding_->body;
  btTransform t = rb.getWorldTransform();
  t.setRotation(ToBt(body.rotation_));
  rb.setWorldTransform(t);
  rb.setInterpolationWorldTransform(t);
  impl_->dynamics.updateSingleAabb(&rb);
  body.previousRotation_ = body.rotation_;  // turned at once, never blended
  // A transform moved from outside just before stays a move for the next step to carry out.
  const bool moved = MovedFromOutside(body);
  Transform& tr = body.GetTransform();
  tr.SetRotation(body.rotation_);
  body.binding_->writtenRotation = tr.Rotation();
  if (!moved) body.binding_->writtenPosition = tr.Position();
}

bool PhysicsWorld::MovedFromOutside(const RigidBody& body) {
  const Transform& t = body.GetTransform();
  return t.Position() != body.binding_->writtenPosition || t.Rotation() != body.binding_->writtenRotation;
}

void PhysicsWorld::ShowPose(RigidBody& body, Vec3 position, Quat rotation) {
  BodyBinding& b = *body.binding_;
  if (position == b.writtenPosition && rotation == b.writtenRotation) return;
  Transform& tr = body.GetTransform();
  tr.SetPositionAndRotation(position, rotation);
  // What is written here is the body's own pose, never a move from outside.
  b.writtenPosition = tr.Position();
  b.writtenRotation = tr.Rotation();
}

void PhysicsWorld::ShowStepPose(RigidBody& body) {
  if (!body.binding_) return;
  body.previousPosition_ = body.position_;
  body.previousRotation_ = body.rotation_;
  if (!MovedFromOutside(body)) ShowPose(body, body.position_, body.rotation_);
}

void PhysicsWorld::PlaceBodyAtTransform(RigidBody& body) {
  BodyBinding& b = *body.binding_;
  const Transform& t = body.GetTransform();
  const Vec3 p = t.Position();
  const Quat r = t.Rotation();
  if (p == b.writtenPosition && r == b.writtenRotation) return;  // its own write-back
  const btTransform placement = Placement(p, r);
  b.body->setWorldTransform(placement);
  b.body->setInterpolationWorldTransform(placement);
  b.body->activate(true);
  impl_->dynamics.updateSingleAabb(b.body.get());
  body.position_ = body.previousPosition_ = p;  // a teleport: shown where it lands, never blended
  body.rotation_ = body.previousRotation_ = r;
  b.writtenPosition = p;
  b.writtenRotation = r;
}

// ---- the step -----------------------------------------------------------------

void PhysicsWorld::FixedStep(float dt) {
  ++stepCount_;
  Impl& m = *impl_;

  // 1. Static colliders follow their transforms; bodies moved from outside are placed there.
  FollowMovedTransforms();

  // 2. Move requests: placed there, with no speed left from the move.
  for (RigidBody* body : m.bodies) {
    if (!body->hasMove_ && !body->hasTurn_) continue;
    btRigidBody& rb = *body->binding_->body;
    btTransform t = rb.getWorldTransform();
    if (body->hasMove_) t.setOrigin(ToBt(body->movePosition_));
    if (body->hasTurn_) t.setRotation(ToBt(body->moveRotation_));
    body->hasMove_ = body->hasTurn_ = false;
    rb.setWorldTransform(t);
    rb.setInterpolationWorldTransform(t);
    const btVector3 zero(0, 0, 0);
    rb.setLinearVelocity(zero);
    rb.setAngularVelocity(zero);
    rb.setInterpolationLinearVelocity(zero);
    rb.setInterpolationAngularVelocity(zero);
    rb.clearForces();
    rb.activate(true);
    m.dynamics.updateSingleAabb(&rb);
  }

  // 3. Advance.
  m.dynamics.stepSimulation(dt, 1, dt);

  // 4. Bodies write their placement back; the pose before the step is kept for interpolation.
  for (RigidBody* body : m.bodies) {
    BodyBinding& b = *body->binding_;
    const btTransform& t = b.body->getWorldTransform();
    body->previousPosition_ = body->position_;
    body->previousRotation_ = body->rotation_;
    body->position_ = FromBt(t.getOrigin());
    body->rotation_ = glm::normalize(FromBt(t.getRotation()));
    Transform& tr = body->GetTransform();
    tr.SetPositionAndRotation(body->position_, body->rotation_);
    b.writtenPosition = tr.Position();
    b.writtenRotation = tr.Rotation();
  }

  // 5. Reports.
  GatherReports();
  DeliverReports();
}

// The share of a step gathered since the last one picks the blend between the
// last two steps' poses. A transform moved from outside since the last write
// is left as it is: the next step places the body there.
void PhysicsWorld::AfterPhysics() {
  const TimeState& time = world_.time;
  const float share = time.fixedDeltaTime > 0.0f
                          ? std::clamp(static_cast<float>(time.fixedAccumulator / time.fixedDeltaTime), 0.0f, 1.0f)
                          : 1.0f;
  for (RigidBody* body : impl_->bodies) {
    if (body->def_.interpolation != RigidBodyInterpolation::Interpolate || MovedFromOutside(*body)) continue;
    const Vec3 from = body->previousPosition_;
    const Vec3 position = from + (body->position_ - from) * share;  // exact when the body stood still
    const Quat rotation = body->previousRotation_ == body->rotation_
                              ? body->rotation_
                              : glm::normalize(glm::slerp(body->previousRotation_, body->rotation_, share));
    ShowPose(*body, position, rotation);
  }
}

void PhysicsWorld::GatherReports() {
  Impl& m = *impl_;
  m.points.clear();
  m.contacts.clear();
  m.triggers.clear();
  m.solidKeys.clear();
  std::swap(m.triggerKeys, m.previousTriggerKeys);
  m.triggerKeys.clear();

  struct Touch {
    Collider* a;
    Collider* b;
    int point;
  };
  const int manifolds = m.dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* mf = m.dispatcher.getManifoldByIndexInternal(i);
    Touch touches[8];
    int count = 0;
    for (int p = 0; p < mf->getNumContacts() && count < 8; ++p) {
      const btManifoldPoint& pt = mf->getContactPoint(p);
      if (pt.getDistance() > 0) continue;
      Collider* a = Impl::ColliderOf(mf->getBody0(), pt.m_index0);
      Collider* b = Impl::ColliderOf(mf->getBody1(), pt.m_index1);
      if (a && b) touches[count++] = {a, b, p};
    }
    // One report per pair of colliders (a compound body may touch with several).
    for (int k = 0; k < count; ++k) {
      if (!touches[k].a) continue;
      Collider* a = touches[k].a;
      Collider* b = touches[k].b;
      const std::uint64_t key = PairKey(a->id_, b->id_);
      if (a->IsTrigger() || b->IsTrigger()) {
        m.triggers.push_back({key, a, b});
        for (int j = k; j < count; ++j) {
          if (touches[j].a == a && touches[j].b == b) touches[j].a = nullptr;
        }
        continue;
      }
      m.solidKeys.push_back(key);
      const bool begin = !std::binary_search(m.previousSolidKeys.begin(), m.previousSolidKeys.end(), key);
      // a's report, normals towards a (Bullet's normal on body1 points at body0), then b's.
      const auto firstA = static_cast<std::uint32_t>(m.points.size());
      for (int j = k; j < count; ++j) {
        if (touches[j].a != a || touches[j].b != b) continue;
        const btManifoldPoint& pt = mf->getContactPoint(touches[j].point);
        m.points.push_back({FromBt(pt.getPositionWorldOnB()), FromBt(pt.m_normalWorldOnB), pt.getDistance()});
      }
      const auto n = static_cast<std::uint32_t>(m.points.size()) - firstA;
      const auto firstB = static_cast<std::uint32_t>(m.points.size());
      for (int j = k; j < count; ++j) {
        if (touches[j].a != a || touches[j].b != b) continue;
        const btManifoldPoint& pt = mf->getContactPoint(touches[j].point);
        m.points.push_back({FromBt(pt.getPositionWorldOnA()), -FromBt(pt.m_normalWorldOnB), pt.getDistance()});
        touches[j].a = nullptr;
      }
      m.contacts.push_back({a, b, firstA, n, begin});
      m.contacts.push_back({b, a, firstB, n, begin});
    }
  }
  std::sort(m.solidKeys.begin(), m.solidKeys.end());
  std::swap(m.solidKeys, m.previousSolidKeys);
  m.triggers.insert(m.triggers.end(), m.groupedTriggerTouches.begin(), m.groupedTriggerTouches.end());
  m.groupedTriggerTouches.clear();

  std::sort(m.triggers.begin(), m.triggers.end(),
            [](const TriggerPair& x, const TriggerPair& y) { return x.key < y.key; });
  m.triggers.erase(std::unique(m.triggers.begin(), m.triggers.end(),
                               [](const TriggerPair& x, const TriggerPair& y) { return x.key == y.key; }),
                   m.triggers.end());
  for (const TriggerPair& t : m.triggers) m.triggerKeys.push_back(t.key);
  // Keep only the entries: pairs not in touch at the previous step.
  std::erase_if(m.triggers, [&](const TriggerPair& t) {
    return std::binary_search(m.previousTriggerKeys.begin(), m.previousTriggerKeys.end(), t.key);
  });
}

void PhysicsWorld::DeliverReports() {
  Impl& m = *impl_;
  auto toComponents = [](SceneObject& receiver, auto&& call) {
    for (std::size_t i = 0; i < receiver.Components().size(); ++i) call(*receiver.Components()[i]);
  };
  for (const ContactReport& r : m.contacts) {
    if (!r.self->IsActiveAndEnabled()) continue;
    const Collision collision{r.other, r.self, r.other->AttachedRigidBody(),
                              std::span<const ContactPoint>(m.points.data() + r.first, r.count)};
    toComponents(Impl::ReceiverOf(*r.self), [&](Component& c) {
      if (r.begin) {
        LifeMoments::ContactBegin(c, collision);
      } else {
        LifeMoments::ContactStay(c, collision);
      }
    });
  }
  for (const TriggerPair& t : m.triggers) {
    toComponents(Impl::ReceiverOf(*t.a), [&](Component& c) { LifeMoments::TriggerEntry(c, *t.b); });
    toComponents(Impl::ReceiverOf(*t.b), [&](Component& c) { LifeMoments::TriggerEntry(c, *t.a); });
  }
}

// ---- queries and settings -------------------------------------------------------

bool PhysicsWorld::SphereCast(Vec3 origin, float radius, Vec3 direction, float distance, LayerMask mask,
                              TriggerRule rule, CastHit* hit) const {
  const float length = glm::length(direction);
  if (length <= 1e-5f || distance <= 0.0f || radius <= 0.0f) return false;
  const Vec3 end = origin + direction / length * distance;
  PlaceQueuedGroups();  // a tree placed this frame is in the way already
  SweepCallback cb;
  cb.mask = mask;
  cb.hitTriggers = rule == TriggerRule::Collide || (rule == TriggerRule::UseWorldDefault && queriesHitTriggers_);
  btSphereShape sphere(radius);
  const btQuaternion none(0, 0, 0, 1);
  const btTransform from(none, ToBt(origin)), to(none, ToBt(end));
  // Every collider the sphere may touch has its bound across the sweep's box
  // (widened a little, as a touch is found within a small tolerance). A sweep is
  // short and its mask names a layer or two: the colliders are tried one by one,
  // those on other layers at the cost of a test, rather than the broadphase's
  // trees walked along the sweep.
  const btVector3 reach(radius + kSweepSlack, radius + kSweepSlack, radius + kSweepSlack);
  const btVector3 low = ToBt(glm::min(origin, end)) - reach, high = ToBt(glm::max(origin, end)) + reach;
  const auto sweep = [&](btCollisionObject* o) {
    btBroadphaseProxy* proxy = o->getBroadphaseHandle();
    if (cb.m_closestHitFraction <= 0.0f || !cb.needsCollision(proxy) ||
        !TestAabbAgainstAabb2(low, high, proxy->m_aabbMin, proxy->m_aabbMax)) {
      return;
    }
    btCollisionWorld::objectQuerySingle(&sphere, from, to, o, o->getCollisionShape(), o->getWorldTransform(), cb, 0.0f);
  };
  for (LayerMask layers = mask; layers != 0; layers &= layers - 1) {
    for (btCollisionObject* o : impl_->statics[static_cast<std::size_t>(std::countr_zero(layers))]) sweep(o);
  }
  const btCollisionObjectArray& bodies = impl_->dynamics.getCollisionObjectArray();
  for (int i = 0; i < bodies.size(); ++i) sweep(bodies[i]);
  if (!cb.hasHit()) return false;
  if (hit) {
    hit->point = FromBt(cb.point);
    hit->normal = FromBt(cb.normal);
    hit->distance = cb.m_closestHitFraction * distance;
    hit->collider = Impl::ColliderOf(cb.object, cb.child);
  }
  return true;
}

LayerMask PhysicsWorld::CollisionMask(int layer) const {
  return layer >= 0 && layer < 32 ? layerMasks_[static_cast<std::size_t>(layer)] : 0u;
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
  return (CollisionMask(layerA) & LayerBit(layerB)) == 0;
}

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) {
    Log::Warning(fmt::format("IgnoreLayerCollision: layers {} and {} are not both in 0..31", layerA, layerB));
    return;
  }
  if (GetIgnoreLayerCollision(layerA, layerB) == ignore) return;
  auto& a = layerMasks_[static_cast<std::size_t>(layerA)];
  auto& b = layerMasks_[static_cast<std::size_t>(layerB)];
  if (ignore) {
    a &= ~LayerBit(layerB);
    b &= ~LayerBit(layerA);
  } else {
    a |= LayerBit(layerB);
    b |= LayerBit(layerA);
  }
  // Rare (scenes set the matrix up once): every object goes out and back in
  // with its new mask, so that the broadphase forgets pairs now ignored.
  auto& objects = impl_->dynamics.getCollisionObjectArray();
  std::vector<btCollisionObject*> all;
  for (const auto& list : impl_->statics) all.insert(all.end(), list.begin(), list.end());
  for (int i = 0; i < objects.size(); ++i) all.push_back(objects[i]);
  for (btCollisionObject* o : all) {
    const int group = o->getBroadphaseHandle()->m_collisionFilterGroup;
    const int layer = std::countr_zero(static_cast<std::uint32_t>(group));
    const LayerMask maskOf = layerMasks_[static_cast<std::size_t>(layer)];
    if (auto* rb = btRigidBody::upcast(o)) {
      impl_->dynamics.removeRigidBody(rb);
      impl_->dynamics.addRigidBody(rb, group, static_cast<int>(maskOf));
    } else {
      impl_->RemoveFromBroadphase(*o);
      impl_->AddToBroadphase(*o, layer, maskOf);
    }
  }
}

void PhysicsWorld::SetGravity(Vec3 gravity) {
  gravity_ = gravity;
  impl_->dynamics.setGravity(ToBt(gravity));
  for (RigidBody* b : impl_->bodies) {
    btRigidBody& rb = *b->binding_->body;
    if (!(rb.getFlags() & BT_DISABLE_WORLD_GRAVITY)) rb.setGravity(ToBt(gravity));
    rb.activate(true);
  }
}

}  // namespace engine
