#pragma once
// A box collider: a box of `size` (before the object's scale) centred on `center`.
#include "engine/physics/Collider.h"

namespace engine {

struct BoxColliderDef {
  Vec3 center{0.0f};
  Vec3 size{1.0f};
  bool isTrigger = false;
};

class BoxCollider final : public Collider {
 public:
  explicit BoxCollider(BoxColliderDef def = {})
      : Collider(ColliderShape::Box, def.center, def.isTrigger), size_(def.size) {}
  Vec3 Size() const { return size_; }
  void SetSize(Vec3 size);

 private:
  Vec3 size_;
};

}  // namespace engine
