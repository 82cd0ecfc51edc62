#pragma once
// The base of box and sphere colliders. A collider on an object with a rigid
// body (on it or on a parent) is part of that body; any other collider is
// static and follows its scene transform, moved along with whatever moves it.
// A trigger reports entries instead of pushing back; the flag may change at
// any time and takes effect at the next physics step. A switched-off collider,
// or one on an inactive object, is out of the simulation.
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class RigidBody;
class PhysicsWorld;
struct ColliderBinding;

enum class ColliderShape { Box, Sphere };

class Collider : public Component {
 public:
  ~Collider() override;

  bool IsTrigger() const { return isTrigger_; }
  void SetTrigger(bool trigger);
  Vec3 Center() const { return center_; }  // in the object's local space
  void SetCenter(Vec3 center);
  ColliderShape Shape() const { return shape_; }
  // The body this collider belongs to while it is in the simulation; null when static.
  RigidBody* AttachedRigidBody() const { return body_; }
  // A collider takes its object's layer when it joins the simulation; after
  // changing the layer of an object already in it, call this.
  void RefreshLayer();

 protected:
  Collider(ColliderShape shape, Vec3 center, bool isTrigger);
  void OnActivate() override;
  void OnDeactivate() override;
  void OnDestroy() override;
  void ShapeChanged();  // size or radius edited

 private:
  friend class PhysicsWorld;
  ColliderShape shape_;
  Vec3 center_;
  bool isTrigger_;
  std::uint32_t id_ = 0;  // given by the physics world on first registration
  RigidBody* body_ = nullptr;
  bool simulated_ = false;  // in the simulation now
  // Made when it first joins, and kept (with its shape) while it is out, so that
  // an object coming back from a pool costs no allocation.
  std::unique_ptr<ColliderBinding> binding_;
};

}  // namespace engine
