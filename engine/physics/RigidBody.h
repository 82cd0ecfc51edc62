#pragma once
// A rigid body: its object's placement comes from the simulation, and its
// colliders (on the object and its children) are its shape.
//
// Position() is the body's position as of the last physics step. Moves asked
// with MovePosition are carried out at the next step, as a placement rather
// than a velocity, so a body never passes through a wall on its way there and
// keeps no speed from it. SetRotation turns the body at once. Moving the
// object's transform from outside places the body there at the next step.
//
// Interpolation: an interpolated body's transform is shown, each frame, between
// the poses of the last two physics steps, by the share of a step that the
// world has gathered since the last one (so a hop at 60 frames a second over
// 50 steps a second moves evenly, and one in slow motion glides). Position()
// stays the last step's pose, for gameplay. A transform moved from outside,
// or a SetRotation, is taken as it is: no blend from where the body was.
// A body whose colliders are all triggers is a trigger; one with a solid
// collider pushes with all of them.
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class PhysicsWorld;
struct BodyBinding;

// Axes along or about which the simulation may not move the body.
enum class Freeze : std::uint8_t {
  None = 0,
  PositionX = 1,
  PositionY = 2,
  PositionZ = 4,
  RotationX = 8,
  RotationY = 16,
  RotationZ = 32,
  Position = 7,
  Rotation = 56,
  All = 63,
};
constexpr Freeze operator|(Freeze a, Freeze b) {
  return static_cast<Freeze>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr bool HasFlag(Freeze set, Freeze flag) {
  return (static_cast<std::uint8_t>(set) & static_cast<std::uint8_t>(flag)) == static_cast<std::uint8_t>(flag);
}

// How the transform shows the body between physics steps.
enum class RigidBodyInterpolation : std::uint8_t {
  None,         // the last step's pose
  Interpolate,  // between the last two steps' poses
};

struct RigidBodyDef {
  float mass = 1.0f;
  bool useGravity = true;
  bool isKinematic = false;  // moved only by requests, pushes others, is not pushed
  Freeze constraints = Freeze::None;
  // Kinetic energy per unit of mass below which the body may fall asleep; 0: never sleeps.
  float sleepThreshold = 0.005f;
  RigidBodyInterpolation interpolation = RigidBodyInterpolation::None;
};

class RigidBody final : public Component {
 public:
  explicit RigidBody(RigidBodyDef def = {});
  ~RigidBody() override;

  Vec3 Position() const;  // as of the last physics step
  Quat Rotation() const;
  void SetRotation(Quat rotation);   // at once, also on the transform
  void MovePosition(Vec3 position);  // carried out at the next physics step
  void MoveRotation(Quat rotation);  // likewise
  bool HasPendingMove() const { return hasMove_; }

  Vec3 Velocity() const;
  void SetVelocity(Vec3 velocity);
  Vec3 AngularVelocity() const;
  void SetAngularVelocity(Vec3 velocity);

  float Mass() const { return def_.mass; }
  void SetMass(float mass);
  bool UseGravity() const { return def_.useGravity; }
  void SetUseGravity(bool useGravity);
  bool IsKinematic() const { return def_.isKinematic; }
  void SetKinematic(bool kinematic);
  Freeze Constraints() const { return def_.constraints; }
  void SetConstraints(Freeze constraints);
  float SleepThreshold() const { return def_.sleepThreshold; }
  void SetSleepThreshold(float threshold);
  RigidBodyInterpolation Interpolation() const { return def_.interpolation; }
  void SetInterpolation(RigidBodyInterpolation interpolation);
  bool IsSleeping() const;
  void WakeUp();
  // The body takes its object's layer when it joins the simulation; after
  // changing the layer of an object already in it, call this.
  void RefreshLayer() { ApplySettings(); }

 protected:
  void OnActivate() override;
  void OnDeactivate() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  void ApplySettings();

  RigidBodyDef def_;
  Vec3 position_{0.0f};
  Quat rotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 previousPosition_{0.0f};  // the pose of the step before the last, for interpolation
  Quat previousRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 movePosition_{0.0f};
  Quat moveRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  bool hasMove_ = false;
  bool hasTurn_ = false;
  std::unique_ptr<BodyBinding> binding_;  // non-null while in the simulation
};

}  // namespace engine
