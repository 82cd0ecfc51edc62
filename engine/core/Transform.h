#pragma once
// A scene object's placement: local position, rotation and scale under an
// optional parent, ordered children, and world values derived on demand.
//
// World values are cached and recomputed lazily. A change marks the transform and
// its descendants dirty (a dirty transform's descendants are always dirty too).
// Transforms that are "watched" (colliders without a body, say) are queued in the
// world's moved list when they become dirty, so that the physics can follow the
// few that moved without looking at the many that did not.
#include <span>
#include <vector>

#include "engine/core/ChildList.h"
#include "engine/core/Math.h"

namespace engine {

class SceneObject;

class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& Object() const { return *owner_; }

  // Local placement, relative to the parent.
  Vec3 LocalPosition() const { return localPosition_; }
  Quat LocalRotation() const { return localRotation_; }
  Vec3 LocalScale() const { return localScale_; }
  void SetLocalPosition(Vec3 p);
  void SetLocalRotation(Quat r);
  void SetLocalScale(Vec3 s);
  void SetLocalPlacement(Vec3 position, Quat rotation, Vec3 scale);

  // World placement.
  Vec3 Position() const {
    Recompute();
    return Vec3(localToWorld_[3]);
  }
  Quat Rotation() const {
    Recompute();
    return worldRotation_;
  }
  Vec3 LossyScale() const;
  void SetPosition(Vec3 p);
  void SetRotation(Quat r);
  void SetPositionAndRotation(Vec3 p, Quat r);
  void Translate(Vec3 worldDelta) { SetPosition(Position() + worldDelta); }

  const Mat4& LocalToWorld() const {
    Recompute();
    return localToWorld_;
  }
  Mat4 WorldToLocal() const;
  Vec3 TransformPoint(Vec3 local) const;
  // Where a child at `localPosition` stands: bit for bit the world position its own
  // placement would hold, without a child (or a dirty one) to work it out.
  Vec3 PositionOfChild(Vec3 localPosition) const {
    return Vec3(PositionUnder(LocalToWorld(), Vec4(localPosition + Vec3(0.0f), 1.0f)));
  }
  Vec3 InverseTransformPoint(Vec3 world) const;
  Vec3 TransformDirection(Vec3 local) const { return Rotation() * local; }
  Vec3 Forward() const { return Rotation() * Vec3(0, 0, 1); }
  Vec3 Right() const { return Rotation() * Vec3(1, 0, 0); }
  Vec3 Up() const { return Rotation() * Vec3(0, 1, 0); }

  // Hierarchy. Re-parenting keeps the world placement unless told otherwise.
  Transform* Parent() const { return parent_; }
  void SetParent(Transform* parent, bool keepWorldPlacement = true);
  int ChildCount() const { return static_cast<int>(children_.size()); }
  Transform& Child(int index) const { return *children_[static_cast<std::size_t>(index)]; }
  std::span<Transform* const> Children() const { return children_; }
  Transform& Root();
  bool IsChildOf(const Transform& ancestor) const;  // true for itself too

  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling() { SetSiblingIndex(-1); }
  void SetAsFirstSibling() { SetSiblingIndex(0); }

  // Watched transforms are queued in World::TakeMovedTransforms() when they move.
  void SetWatched(bool watched);
  bool IsWatched() const { return watched_; }

 private:
  friend class World;
  void MarkDirty();
  // Read everywhere world values are: the test for a clean transform stays inline.
  void Recompute() const {
    if (dirty_) RecomputeDirty();
  }
  void RecomputeDirty() const;
  // A child's world position (w = 1) under its parent's placement, term for term as
  // the full product of the placements gives it.
  static Vec4 PositionUnder(const Mat4& parent, Vec4 position) {
    return parent[0] * position.x + parent[1] * position.y + parent[2] * position.z + parent[3];
  }
  ChildList& SiblingList();

  SceneObject* owner_;
  Transform* parent_ = nullptr;
  ChildList children_;
  Vec3 localPosition_{0.0f};
  Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 localScale_{1.0f};

  mutable Mat4 localToWorld_{1.0f};
  mutable Quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable bool dirty_ = true;
  bool watched_ = false;
  bool queued_ = false;  // in the world's moved list
};

}  // namespace engine
