#include "engine/core/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

void Transform::SetLocalPosition(Vec3 p) {
  localPosition_ = p;
  MarkDirty();
}

void Transform::SetLocalRotation(Quat r) {
  localRotation_ = glm::normalize(r);
  MarkDirty();
}

void Transform::SetLocalScale(Vec3 s) {
  localScale_ = s;
  MarkDirty();
}

void Transform::SetLocalPlacement(Vec3 position, Quat rotation, Vec3 scale) {
  localPosition_ = position;
  localRotation_ = glm::normalize(rotation);
  localScale_ = scale;
  MarkDirty();
}

// World placements are affine: the bottom row is (0, 0, 0, 1), and the products
// below skip the terms it zeroes. What they skip could change only the sign of
// a zero in the first three columns; the last column, the world position, is
// computed term for term as the full product computes it, and a -0 in a local
// position becomes +0 as the product's translation made it. World positions,
// which replays and the state hash read bit for bit, come out exactly as the
// full translation x rotation x scale product under the parent's gives them.
void Transform::RecomputeDirty() const {
  const Vec4 position(localPosition_ + Vec3(0.0f), 1.0f);
  // Most children (a lane's cells, a pool's copies) sit unturned and unscaled.
  const bool placedOnly = localRotation_ == Quat(1.0f, 0.0f, 0.0f, 0.0f) && localScale_ == Vec3(1.0f);
  if (!parent_) {
    if (placedOnly) {
      localToWorld_ = Mat4(1.0f);
    } else {
      localToWorld_ = glm::mat4_cast(localRotation_);
      localToWorld_[0] *= localScale_.x;
      localToWorld_[1] *= localScale_.y;
      localToWorld_[2] *= localScale_.z;
    }
    localToWorld_[3] = position;
    worldRotation_ = localRotation_;
    dirty_ = false;
    return;
  }
  parent_->Recompute();
  const Mat4& p = parent_->localToWorld_;
  if (placedOnly) {
    localToWorld_[0] = p[0];
    localToWorld_[1] = p[1];
    localToWorld_[2] = p[2];
  } else {
    Mat4 local = glm::mat4_cast(localRotation_);
    for (int c = 0; c < 3; ++c) {
      const Vec4 column = local[c] * localScale_[c];
      localToWorld_[c] = p[0] * column.x + p[1] * column.y + p[2] * column.z;
    }
  }
  localToWorld_[3] = PositionUnder(p, position);
  worldRotation_ = glm::normalize(parent_->worldRotation_ * localRotation_);
  dirty_ = false;
}

void Transform::MarkDirty() {
  if (dirty_) return;  // its descendants are dirty (and queued, if watched) already
  dirty_ = true;
  if (watched_ && !queued_) {
    queued_ = true;
    owner_->GetWorld().QueueMoved(*this);
  }
  for (Transform* child : children_) child->MarkDirty();
}

Mat4 Transform::WorldToLocal() const { return glm::inverse(LocalToWorld()); }

Vec3 Transform::LossyScale() const {
  const Mat4& m = LocalToWorld();
  return {glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))};
}

Vec3 Transform::TransformPoint(Vec3 local) const { return Vec3(LocalToWorld() * Vec4(local, 1.0f)); }

namespace {
// No turn and no scale (a pool, a spawner, a lane): undoing it is a subtraction,
// which gives the values the full inverse gives, at a tenth of the cost.
bool TranslationOnly(const Mat4& m) {
  return m[0] == Vec4(1, 0, 0, 0) && m[1] == Vec4(0, 1, 0, 0) && m[2] == Vec4(0, 0, 1, 0) && m[3].w == 1.0f;
}
}  // namespace

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  const Mat4& m = LocalToWorld();
  if (TranslationOnly(m)) return world - Vec3(m[3]);
  return Vec3(glm::inverse(m) * Vec4(world, 1.0f));
}

void Transform::SetPosition(Vec3 p) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  MarkDirty();
}

void Transform::SetRotation(Quat r) {
  localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->Rotation()) * r : r);
  MarkDirty();
}

void Transform::SetPositionAndRotation(Vec3 p, Quat r) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->Rotation()) * r : r);
  MarkDirty();
}

Transform& Transform::Root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == &ancestor) return true;
  }
  return false;
}

ChildList& Transform::SiblingList() { return parent_ ? parent_->children_ : owner_->GetWorld().roots_; }

int Transform::SiblingIndex() const {
  auto& list = const_cast<Transform*>(this)->SiblingList();
  return static_cast<int>(list.find(this) - list.begin());
}

void Transform::SetSiblingIndex(int index) {
  auto& list = SiblingList();
  auto it = list.find(this);
  if (it == list.end()) return;
  const auto last = list.size() - 1;
  list.Move(it, (index < 0 || static_cast<std::size_t>(index) > last) ? last : static_cast<std::size_t>(index));
}

void Transform::SetParent(Transform* parent, bool keepWorldPlacement) {
  if (parent == parent_) return;
  if (parent && parent->IsChildOf(*this)) {
    Log::Warning("Cannot make \"" + owner_->name + "\" a child of its own descendant");
    return;
  }
  const Vec3 worldPosition = Position();
  const Quat worldRotation = Rotation();
  const Vec3 worldScale = LossyScale();

  auto& oldList = SiblingList();
  oldList.erase(oldList.find(this));
  parent_ = parent;
  SiblingList().push_back(this);

  if (keepWorldPlacement) {
    if (parent_) {
      localPosition_ = parent_->InverseTransformPoint(worldPosition);
      localRotation_ = glm::normalize(glm::inverse(parent_->Rotation()) * worldRotation);
      const Vec3 ps = parent_->LossyScale();
      localScale_ = {ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                     ps.z != 0 ? worldScale.z / ps.z : 0};
    } else {
      localPosition_ = worldPosition;
      localRotation_ = worldRotation;
      localScale_ = worldScale;
    }
  }
  MarkDirty();

  SceneObject& o = *owner_;
  const bool active = o.activeSelf_ && (parent_ ? parent_->owner_->activeInHierarchy_ : true);
  if (active != o.activeInHierarchy_) o.GetWorld().PropagateActive(o, active);
  if (parent_ && parent_->owner_->destroyed_ && !o.destroyed_) o.GetWorld().Destroy(o);
}

void Transform::SetWatched(bool watched) {
  watched_ = watched;
  if (watched) Recompute();  // clean, so that its next move queues it
}

}  // namespace engine
