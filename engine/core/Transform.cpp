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

void Transform::Recompute() const {
  if (!dirty_) return;
  // Translation x rotation x scale, written out: the rotation's columns scaled,
  // the position as the last column (no full matrix product for a placement).
  // Adding +0 turns a -0 into +0, as the product did: world positions (which
  // replays and the state hash read bit for bit) come out exactly as before.
  Mat4 local = glm::mat4_cast(localRotation_);
  local[0] *= localScale_.x;
  local[1] *= localScale_.y;
  local[2] *= localScale_.z;
  local[3] = Vec4(localPosition_ + Vec3(0.0f), 1.0f);
  if (parent_) {
    parent_->Recompute();
    localToWorld_ = parent_->localToWorld_ * local;
    worldRotation_ = glm::normalize(parent_->worldRotation_ * localRotation_);
  } else {
    localToWorld_ = local;
    worldRotation_ = localRotation_;
  }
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

const Mat4& Transform::LocalToWorld() const {
  Recompute();
  return localToWorld_;
}

Mat4 Transform::WorldToLocal() const { return glm::inverse(LocalToWorld()); }

Vec3 Transform::Position() const {
  Recompute();
  return Vec3(localToWorld_[3]);
}

Quat Transform::Rotation() const {
  Recompute();
  return worldRotation_;
}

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

std::vector<Transform*>& Transform::SiblingList() { return parent_ ? parent_->children_ : owner_->GetWorld().roots_; }

int Transform::SiblingIndex() const {
  const auto& list = const_cast<Transform*>(this)->SiblingList();
  return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void Transform::SetSiblingIndex(int index) {
  auto& list = SiblingList();
  auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end()) return;
  list.erase(it);
  const auto size = static_cast<int>(list.size());
  const int at = (index < 0 || index > size) ? size : index;
  list.insert(list.begin() + at, this);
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
  oldList.erase(std::find(oldList.begin(), oldList.end(), this));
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
