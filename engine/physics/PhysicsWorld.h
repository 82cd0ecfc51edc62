#pragma once
// The physics simulation of one world, an engine subsystem stepped in the
// fixed-step slot of the frame. Each step, in order: colliders whose transforms
// moved follow them, pending move requests are carried out, the simulation
// advances by one fixed step, bodies write their placement back to their
// transforms, and the step's contact and trigger reports are delivered. Once
// the frame's steps are done (in every frame, with or without a step),
// interpolated bodies show their blended pose on their transforms.
//
// Layers: a collider takes its object's layer when it joins the simulation.
// Pairs of layers that ignore each other never meet, not even in the
// broadphase (so traffic never looks at the cells it drives over).
#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Subsystem.h"
#include "engine/physics/PhysicsQuery.h"

namespace engine {

class World;
class Collider;
class RigidBody;
struct StaticGroup;

class PhysicsWorld final : public Subsystem {
 public:
  explicit PhysicsWorld(World& world);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  int Order() const override { return -100; }
  void FixedStep(float dt) override;
  void AfterPhysics() override;

  // A sphere of `radius` swept from `origin` along `direction` (normalized here)
  // for `distance` units; the first collider touched on the layers of `mask`.
  bool SphereCast(Vec3 origin, float radius, Vec3 direction, float distance, LayerMask mask, TriggerRule rule,
                  CastHit* hit) const;

  void IgnoreLayerCollision(int layerA, int layerB, bool ignore);
  bool GetIgnoreLayerCollision(int layerA, int layerB) const;
  LayerMask CollisionMask(int layer) const;  // the layers that `layer` meets

  Vec3 Gravity() const { return gravity_; }
  void SetGravity(Vec3 gravity);
  bool QueriesHitTriggers() const { return queriesHitTriggers_; }
  void SetQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }

  std::uint64_t StepCount() const { return stepCount_; }
  // For benchmarks, in every world so far: the heap blocks the physics library
  // has taken, and the blocks it has been handed (most of them used again).
  static std::uint64_t LibraryAllocationCount();
  static std::uint64_t LibraryBlockCount();
  static bool LibraryMemoryRecycled();  // false in the sanitizer build: every block goes to the heap
  int ColliderCount() const;            // colliders in the simulation, static and attached
  // The layers of every pair the broadphase holds now (each pair once, the
  // lower layer first), for tests of the collision matrix.
  void OverlappingLayerPairs(std::vector<std::pair<int, int>>& out) const;

 private:
  friend class Collider;
  friend class RigidBody;
  struct Impl;

  void AddCollider(Collider& c);
  void RemoveCollider(Collider& c);
  void UpdateCollider(Collider& c);  // shape or centre changed
  void UpdateTrigger(Collider& c);
  void AddBody(RigidBody& b);
  void RemoveBody(RigidBody& b);
  void UpdateBody(RigidBody& b);  // settings changed
  void TurnBodyNow(RigidBody& b);
  void ShowStepPose(RigidBody& b);  // interpolation switched: no blend from the old pose
  void ShowPose(RigidBody& b, Vec3 position, Quat rotation);
  static bool MovedFromOutside(const RigidBody& b);  // its transform differs from what was last written
  void Bind(Collider& c);                            // its id and binding, made once
  void AddColliderToBody(Collider& c, RigidBody& b);
  void AddStatic(Collider& c);
  void RemoveStatic(Collider& c);
  void JoinGroup(Collider& c);
  void LeaveGroup(Collider& c);
  void QueueGroup(StaticGroup& g);
  void PlaceQueuedGroups() const;  // brings the broadphase up to date: a cache, nothing seen changes
  void FollowMovedTransforms();
  void PlaceBodyAtTransform(RigidBody& b);
  void GatherReports();
  void DeliverReports();

  World& world_;
  std::unique_ptr<Impl> impl_;
  std::array<LayerMask, 32> layerMasks_;
  Vec3 gravity_{0.0f, -9.81f, 0.0f};
  bool queriesHitTriggers_ = true;
  std::uint64_t stepCount_ = 0;
};

}  // namespace engine
