// Colliders join the simulation while they are switched on and their object is active.
#include "engine/physics/Collider.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Bindings.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

Collider::Collider(ColliderShape shape, Vec3 center, bool isTrigger)
    : shape_(shape), center_(center), isTrigger_(isTrigger) {
  MakeRoomToStandAlone();
}

Collider::~Collider() { LeaveRoomToStandAlone(); }

void Collider::OnActivate() { GetWorld().GetSubsystem<PhysicsWorld>().AddCollider(*this); }

void Collider::OnDeactivate() {
  // Leaving tolerates a world without a physics subsystem, whereas joining in OnActivate requires
  // one.
  if (auto* physics = GetWorld().FindSubsystem<PhysicsWorld>()) physics->RemoveCollider(*this);
}

void Collider::OnDestroy() { OnDeactivate(); }

void Collider::SetTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  // Out of the simulation only the flag changes, as there is no registration to update.
  if (simulated_) GetWorld().GetSubsystem<PhysicsWorld>().UpdateTrigger(*this);
}

void Collider::RefreshLayer() {
  // UpdateTrigger serves a layer change as well as a changed trigger flag.
  if (simulated_) GetWorld().GetSubsystem<PhysicsWorld>().UpdateTrigger(*this);
}

void Collider::SetCenter(Vec3 center) {
  center_ = center;
  ShapeChanged();
}

// Setters store the new size or centre before calling this, so the physics world finds the new
// values on the collider.
void Collider::ShapeChanged() {
  if (simulated_) {
    GetWorld().GetSubsystem<PhysicsWorld>().UpdateCollider(*this);
  } else if (binding_) {
    // Only the shape is dropped; the rest of the binding is kept for the next join. A collider
    // that has never joined has no binding, and nothing to do here.
    binding_->shape.reset();  // made again, to the new size, when it joins
  }
}

void BoxCollider::SetSize(Vec3 size) {
  size_ = size;
  ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

SceneObject& Collision::OtherObject() const { return collider->Object(); }

}  // namespace engine
