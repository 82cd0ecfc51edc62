// A rigid body's placement, requests and settings; the simulation itself is PhysicsWorld's.
#include "engine/physics/RigidBody.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Bindings.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

RigidBody::RigidBody(RigidBodyDef def) : def_(def) {}
// Defined here, where Bindings.h is included, because the unique_ptr to BodyBinding needs the
// complete type to delete it.
RigidBody::~RigidBody() = default;

void RigidBody::OnActivate() { GetWorld().GetSubsystem<PhysicsWorld>().AddBody(*this); }

void RigidBody::OnDeactivate() {
  // Find, unlike the Get used on activation, may yield null, and then there is nothing to leave.
  if (auto* physics = GetWorld().FindSubsystem<PhysicsWorld>()) physics->RemoveBody(*this);
}

void RigidBody::OnDestroy() { OnDeactivate(); }

// While bound, this is the stored pose, not the transform's, which may show a blend between two
// steps.
Vec3 RigidBody::Position() const { return binding_ ? position_ : GetTransform().Position(); }
Quat RigidBody::Rotation() const { return binding_ ? rotation_ : GetTransform().Rotation(); }

void RigidBody::SetRotation(Quat rotation) {
  rotation_ = glm::normalize(rotation);
  // Cleared before TurnBodyNow; a turn left pending would override this rotation at the next step.
  hasTurn_ = false;  // a turn made now replaces one asked for the next step
  if (binding_) {
    GetWorld().GetSubsystem<PhysicsWorld>().TurnBodyNow(*this);
  } else {
    GetTransform().SetRotation(rotation_);
  }
}

void RigidBody::MovePosition(Vec3 position) {
  // One slot, not a queue: of two calls before a step, only the later position remains.
  movePosition_ = position;
  hasMove_ = true;
}

void RigidBody::MoveRotation(Quat rotation) {
  moveRotation_ = glm::normalize(rotation);
  hasTurn_ = true;
}

Vec3 RigidBody::Velocity() const { return binding_ ? FromBt(binding_->body->getLinearVelocity()) : Vec3(0.0f); }
Vec3 RigidBody::AngularVelocity() const { return binding_ ? FromBt(binding_->body->getAngularVelocity()) : Vec3(0.0f); }

void RigidBody::SetVelocity(Vec3 velocity) {
  // Outside the simulation there is no Bullet body to hold a velocity, so the request is dropped,
  // not kept for later.
  if (!binding_) return;
  binding_->body->setLinearVelocity(ToBt(velocity));
  // Setting a velocity does not wake a Bullet body; without this, a sleeping one would stay put.
  binding_->body->activate(true);
}

void RigidBody::SetAngularVelocity(Vec3 velocity) {
  if (!binding_) return;
  binding_->body->setAngularVelocity(ToBt(velocity));
  binding_->body->activate(true);
}

void RigidBody::ApplySettings() {
  // Unbound, the new value just waits in def_.
  if (binding_) GetWorld().GetSubsystem<PhysicsWorld>().UpdateBody(*this);
}

void RigidBody::SetMass(float mass) {
  def_.mass = mass;
  ApplySettings();
}

void RigidBody::SetUseGravity(bool useGravity) {
  def_.useGravity = useGravity;
  ApplySettings();
}

void RigidBody::SetKinematic(bool kinematic) {
  def_.isKinematic = kinematic;
  ApplySettings();
}

void RigidBody::SetConstraints(Freeze constraints) {
  def_.constraints = constraints;
  ApplySettings();
}

void RigidBody::SetSleepThreshold(float threshold) {
  // A negative threshold becomes 0, so -1 means the body never sleeps.
  def_.sleepThreshold = threshold < 0.0f ? 0.0f : threshold;
  ApplySettings();
}

void RigidBody::SetInterpolation(RigidBodyInterpolation interpolation) {
  def_.interpolation = interpolation;
  // Interpolation changes only how the pose is shown, so this skips ApplySettings.
  if (binding_) GetWorld().GetSubsystem<PhysicsWorld>().ShowStepPose(*this);
}

bool RigidBody::IsSleeping() const { return binding_ && !binding_->body->isActive(); }

void RigidBody::WakeUp() {
  if (binding_) binding_->body->activate(true);
}

}  // namespace engine
