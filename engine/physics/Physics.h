#pragma once
// The physics module's contract.
//
// - RigidBody: a body moved by the simulation; read its Position() as of the
//   last step, SetRotation() at once, MovePosition() at the next step; freeze
//   rotation per axis, sleep threshold (0: never sleeps), gravity, mass, kinematic;
//   an interpolated body's transform is shown between its last two steps.
// - BoxCollider, SphereCollider: shapes with a trigger flag that may change at
//   any time. Without a body they are static and follow their transforms.
// - Contact reports (OnContactBegin, OnContactStay) go to the components of the
//   receiving object after each step, with every contact point and its normal
//   pointing towards the receiver; a trigger entry (OnTriggerEntry) is reported
//   once per entry, to the components of both objects.
// - Layers (SceneObject::layer, 0..31, read when a collider or body joins the
//   simulation; RefreshLayer after a change) and a matrix of layer pairs that
//   ignore each other; sphere sweeps against a layer mask.
// - Steps come from the world's fixed-step slot: 0.02 s of game time each, none
//   while the time scale is 0. Same inputs, same results.
#include "engine/core/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsQuery.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

// Facade over the current world's physics.
struct Physics {
  static bool SphereCast(Vec3 origin, float radius, Vec3 direction, float distance, LayerMask mask = kAllLayers,
                         TriggerRule rule = TriggerRule::UseWorldDefault);
  static bool SphereCast(Vec3 origin, float radius, Vec3 direction, CastHit& hit, float distance,
                         LayerMask mask = kAllLayers, TriggerRule rule = TriggerRule::UseWorldDefault);
  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layerA, int layerB);
  static Vec3 Gravity();
  static void SetGravity(Vec3 gravity);
  static bool QueriesHitTriggers();
  static void SetQueriesHitTriggers(bool hit);
  static PhysicsWorld& Current();  // the current world's physics, made on first use
};

}  // namespace engine
