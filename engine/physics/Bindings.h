#pragma once
// Private to the physics module: what each collider and body holds in Bullet.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Collider;

// userIndex of a Bullet object: what its userPointer points to.
enum BulletOwner : int { kStaticCollider = 1, kBody = 2 };

struct ColliderBinding {
  std::unique_ptr<btCollisionShape> shape;  // sized for `scale`
  btCollisionObject object;                 // in the world only while the collider is static
  Vec3 scale{1.0f};
  bool inWorld = false;
};

struct BodyBinding {
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  std::vector<Collider*> colliders;  // the compound's children, in order
  Vec3 writtenPosition{0.0f};        // the placement last written to the transform
  Quat writtenRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

inline btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat FromBt(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

}  // namespace engine
