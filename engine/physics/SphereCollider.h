#pragma once
// A sphere collider of `radius` (times the object's largest scale) centred on `center`.
#include "engine/physics/Collider.h"

namespace engine {

struct SphereColliderDef {
  Vec3 center{0.0f};
  float radius = 0.5f;
  bool isTrigger = false;
};

class SphereCollider final : public Collider {
 public:
  explicit SphereCollider(SphereColliderDef def = {})
      : Collider(ColliderShape::Sphere, def.center, def.isTrigger), radius_(def.radius) {}
  float Radius() const { return radius_; }
  void SetRadius(float radius);

 private:
  float radius_;
};

}  // namespace engine
