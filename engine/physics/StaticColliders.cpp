// Colliders without a body: where they stand in Bullet, and how they follow
// their transforms.
//
// A solid static collider with a parent joins the group of its siblings on the
// same layer: one Bullet object with a compound shape, placed where the parent
// is. Moving a lane root then moves one object and refreshes one bound, and the
// broadphase holds a few dozen objects instead of a thousand cells. Triggers and
// colliders without a parent stand alone; a child of a group that turns into a
// trigger (a cell turned into deep water) stays in it, at no cost, and is dealt
// with as a trigger in the step's contacts and in sweeps. A trigger standing
// alone that turns solid joins its siblings.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <typeinfo>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Bindings.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

int LayerOf(const SceneObject& o) { return o.layer < 0 || o.layer > 31 ? 0 : o.layer; }

Vec3 AbsScale(Vec3 s) { return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}; }

std::unique_ptr<btCollisionShape> MakeShape(const Collider& c, Vec3 scale) {
  if (c.Shape() == ColliderShape::Sphere) {
    const float s = std::max({scale.x, scale.y, scale.z});
    const float r = std::max(static_cast<const SphereCollider&>(c).Radius() * s, 1e-4f);
    return std::make_unique<btSphereShape>(r);
  }
  const Vec3 half = glm::max(static_cast<const BoxCollider&>(c).Size() * scale * 0.5f, Vec3(1e-4f));
  auto box = std::make_unique<btBoxShape>(ToBt(half));
  // The margin lies inside the box's extents; a thin box needs a thinner one.
  const float smallest = std::min({half.x, half.y, half.z});
  if (smallest < 2.0f * box->getMargin()) box->setMargin(smallest * 0.5f);
  return box;
}

RigidBody* NearestBody(const Collider& c) {
  for (const Transform* t = &c.GetTransform(); t; t = t->Parent()) {
    for (const auto& comp : t->Object().Components()) {
      RigidBody* b = SceneObject::As<RigidBody>(comp.get());
      if (b && b->IsActiveAndEnabled()) return b;
    }
  }
  return nullptr;
}

void GroupShape::recalculateLocalAabb() {
  if (const btDbvtNode* root = getDynamicAabbTree()->m_root) {
    m_localAabbMin = root->volume.Mins();
    m_localAabbMax = root->volume.Maxs();
  } else {
    m_localAabbMin.setValue(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);  // as the library leaves an empty one
    m_localAabbMax.setValue(-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT);
  }
}

namespace {

// A collider's placement in its group: relative to the parent, so that it does
// not change (not even by a rounding) when the parent moves.
btTransform LocalInGroup(const Collider& c) {
  const Transform& t = c.GetTransform();
  const Vec3 parentScale = t.Parent()->LossyScale();
  const Vec3 p = parentScale * (t.LocalPosition() + t.LocalRotation() * (c.Center() * t.LocalScale()));
  return Placement(p, t.LocalRotation());
}

btTransform GroupPlacement(const StaticGroup& g) { return Placement(g.parent->Position(), g.parent->Rotation()); }

// A collider's placement in its group, with the values it was worked out from.
void PlaceInGroup(const Collider& c, ColliderBinding& b) {
  const Transform& t = c.GetTransform();
  b.local = LocalInGroup(c);
  b.seenPosition = t.LocalPosition();
  b.seenRotation = t.LocalRotation();
  b.seenScale = t.LocalScale();
}

// Bit for bit: a zero that changed its sign counts as a change.
template <typename T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// The transform's own values are those the collider's place was worked out from.
bool OwnValuesStand(const Transform& t, const ColliderBinding& b) {
  return SameBits(t.LocalPosition(), b.seenPosition) && SameBits(t.LocalRotation(), b.seenRotation) &&
         SameBits(t.LocalScale(), b.seenScale);
}

// Whether the parent's turn or scale changed since the group last looked, asked
// once per pass: every child of a parent that changed is in the same pass.
bool ParentBasisChanged(StaticGroup& g, std::uint64_t pass) {
  if (g.basisPass == pass) return g.basisChanged;
  g.basisPass = pass;
  const Mat4& m = g.parent->LocalToWorld();
  const std::array<Vec4, 3> basis = {m[0], m[1], m[2]};
  g.basisChanged = !SameBits(basis, g.parentBasis);
  g.parentBasis = basis;
  return g.basisChanged;
}

}  // namespace

void PhysicsWorld::AddCollider(Collider& c) {
  if (c.simulated_) return;
  Bind(c);
  c.simulated_ = true;
  ++impl_->colliderCount;
  if (RigidBody* body = NearestBody(c); body && body->binding_) {
    c.body_ = body;
    body->binding_->colliders.push_back(&c);
    UpdateBody(*body);
    return;
  }
  c.GetTransform().SetWatched(true);
  AddStatic(c);
}

void PhysicsWorld::RemoveCollider(Collider& c) {
  if (!c.simulated_) return;
  c.simulated_ = false;
  --impl_->colliderCount;
  if (RigidBody* body = c.body_) {
    std::erase(body->binding_->colliders, &c);
    c.body_ = nullptr;
    UpdateBody(*body);
    return;
  }
  RemoveStatic(c);
  impl_->WakeBodies();  // whatever rested on it falls now
}

void PhysicsWorld::UpdateCollider(Collider& c) {
  if (!c.simulated_) return;
  if (RigidBody* body = c.body_) {
    UpdateBody(*body);
    return;
  }
  RemoveStatic(c);
  c.binding_->shape.reset();  // rebuilt for the new size
  AddStatic(c);
  impl_->WakeBodies();
}

// Also used when the layer changed: standing again puts it where it now belongs.
void PhysicsWorld::UpdateTrigger(Collider& c) {
  if (!c.simulated_) return;
  if (RigidBody* body = c.body_) {
    UpdateBody(*body);
    return;
  }
  if (StaticGroup* g = c.binding_->group; g && g->layer == LayerOf(c.Object())) {
    impl_->WakeBodies();  // whatever rested on it falls now
    return;
  }
  RemoveStatic(c);
  AddStatic(c);
  impl_->WakeBodies();
}

void PhysicsWorld::AddStatic(Collider& c) {
  ColliderBinding& b = *c.binding_;
  const Transform& t = c.GetTransform();
  const Vec3 scale = AbsScale(t.LossyScale());
  if (!b.shape || scale != b.scale) {
    b.scale = scale;
    b.shape = MakeShape(c, scale);
  }
  if (t.Parent() && !c.IsTrigger()) {
    JoinGroup(c);
    return;
  }
  b.object.setCollisionShape(b.shape.get());
  b.object.setWorldTransform(Placement(t.TransformPoint(c.Center()), t.Rotation()));
  b.object.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                             (c.IsTrigger() ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
  b.object.setUserPointer(&c);
  b.object.setUserIndex(kStaticCollider);
  b.object.forceActivationState(ISLAND_SLEEPING);  // never simulated; only moved
  const int layer = LayerOf(c.Object());
  impl_->AddToBroadphase(b.object, layer, CollisionMask(layer));
  b.inWorld = true;
}

void PhysicsWorld::RemoveStatic(Collider& c) {
  ColliderBinding& b = *c.binding_;
  if (b.group) {
    LeaveGroup(c);
  } else if (b.inWorld) {
    impl_->RemoveFromBroadphase(b.object);
    b.inWorld = false;
  }
}

void PhysicsWorld::JoinGroup(Collider& c) {
  const Transform* parent = c.GetTransform().Parent();
  const int layer = LayerOf(c.Object());
  auto& groups = impl_->groups;
  auto it = std::find_if(groups.begin(), groups.end(),
                         [&](const auto& g) { return g->parent == parent && g->layer == layer; });
  if (it == groups.end()) {
    auto made = std::make_unique<StaticGroup>();
    made->parent = parent;
    made->layer = layer;
    made->object.setCollisionShape(&made->compound);
    made->object.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    made->object.setUserPointer(made.get());
    made->object.setUserIndex(kStaticGroup);
    groups.push_back(std::move(made));
    it = groups.end() - 1;
  }
  StaticGroup& g = **it;
  ColliderBinding& b = *c.binding_;
  b.group = &g;
  b.child = static_cast<int>(g.children.size());
  PlaceInGroup(c, b);
  g.compound.addChildShape(b.local, b.shape.get());
  g.children.push_back(&c);
  g.object.setWorldTransform(GroupPlacement(g));
  if (g.inWorld) {
    QueueGroup(g);
    return;
  }
  g.object.forceActivationState(ISLAND_SLEEPING);
  impl_->AddToBroadphase(g.object, layer, CollisionMask(layer));
  g.inWorld = true;
}

void PhysicsWorld::LeaveGroup(Collider& c) {
  ColliderBinding& b = *c.binding_;
  StaticGroup& g = *b.group;
  const auto index = static_cast<std::size_t>(b.child);
  // The compound fills the hole with its last child; the list follows suit.
  g.compound.removeChildShapeByIndex(b.child);
  Collider* last = g.children.back();
  g.children[index] = last;
  last->binding_->child = b.child;
  g.children.pop_back();
  b.group = nullptr;
  b.child = -1;
  if (g.children.empty()) {
    impl_->RemoveFromBroadphase(g.object);
    g.inWorld = false;
    impl_->groupEmptied = true;  // freed at the next step
    return;
  }
  g.compound.recalculateLocalAabb();
  QueueGroup(g);
}

// A group's place in the broadphase is refreshed once, whatever joined, left or
// moved since the last time: at the next step, or before a sweep looks at it.
void PhysicsWorld::QueueGroup(StaticGroup& g) {
  if (g.queued) return;
  g.queued = true;
  impl_->movedGroups.push_back(&g);
}

void PhysicsWorld::PlaceQueuedGroups() const {
  Impl& m = *impl_;
  for (StaticGroup* g : m.movedGroups) {
    if (g->inWorld) {
      if (g->reshaped) g->compound.recalculateLocalAabb();
      g->object.setWorldTransform(GroupPlacement(*g));
      m.dynamics.updateSingleAabb(&g->object);
    }
    g->queued = g->reshaped = false;
  }
  m.movedGroups.clear();
}

// Frame step 1 of a physics step: static colliders (and groups) follow the
// transforms that moved; bodies moved from outside are placed there.
void PhysicsWorld::FollowMovedTransforms() {
  Impl& m = *impl_;
  ++m.followPass;
  for (Transform* t : world_.TakeMovedTransforms()) {
    for (const auto& comp : t->Object().Components()) {
      // The physics classes are final: their exact types are cheaper to test than a cast.
      // Compared by address (one type record per class in a static link), as type_info's
      // == compares the names as strings whenever they differ.
      const Component& component = *comp;
      const std::type_info* type = &typeid(component);
      if (type == &typeid(RigidBody)) {
        auto* body = static_cast<RigidBody*>(comp.get());
        if (body->binding_) PlaceBodyAtTransform(*body);
        continue;
      }
      if (type != &typeid(BoxCollider) && type != &typeid(SphereCollider)) continue;
      auto* c = static_cast<Collider*>(comp.get());
      if (!c->simulated_ || c->body_) continue;
      ColliderBinding& b = *c->binding_;
      // Moved along with its group's parent (a lane laid ahead): the child's own
      // values and the parent's basis are those its place and size came from, so
      // both stand, to the bit, and only the group moves.
      if (StaticGroup* g = b.group;
          g && g->parent == t->Parent() && OwnValuesStand(*t, b) && !ParentBasisChanged(*g, m.followPass)) {
        QueueGroup(*g);
        continue;
      }
      if (AbsScale(t->LossyScale()) != b.scale || (b.group && b.group->parent != t->Parent())) {
        RemoveStatic(*c);  // rescaled or re-parented: stands again where it now belongs
        AddStatic(*c);
        continue;
      }
      if (StaticGroup* g = b.group) {
        const btTransform before = b.local;
        PlaceInGroup(*c, b);
        if (!(b.local == before)) {
          g->compound.updateChildTransform(b.child, b.local, false);
          g->reshaped = true;
        }
        QueueGroup(*g);
      } else if (b.inWorld) {
        b.object.setWorldTransform(Placement(t->TransformPoint(c->Center()), t->Rotation()));
        m.dynamics.updateSingleAabb(&b.object);
      }
    }
  }
  PlaceQueuedGroups();
  if (m.groupEmptied) {
    std::erase_if(m.groups, [](const auto& g) { return g->children.empty(); });
    m.groupEmptied = false;
  }
}

}  // namespace engine
