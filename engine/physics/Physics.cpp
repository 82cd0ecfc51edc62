// The static facade over the current world's physics.
#include "engine/physics/Physics.h"

#include "engine/core/World.h"

namespace engine {

// Forwards each static call to the physics of whichever world is current at that moment; no
// pointer is kept, so gravity and ignored layers set here stay with that world.
PhysicsWorld& Physics::Current() { return World::Current().GetSubsystem<PhysicsWorld>(); }

bool Physics::SphereCast(Vec3 origin, float radius, Vec3 direction, float distance, LayerMask mask, TriggerRule rule) {
  return Current().SphereCast(origin, radius, direction, distance, mask, rule, nullptr);
}

bool Physics::SphereCast(Vec3 origin, float radius, Vec3 direction, CastHit& hit, float distance, LayerMask mask,
                         TriggerRule rule) {
  // hit is written only on a strike; a miss, or a zero direction, radius or distance, leaves it as
  // it was.
  return Current().SphereCast(origin, radius, direction, distance, mask, rule, &hit);
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  Current().IgnoreLayerCollision(layerA, layerB, ignore);
}
// A layer outside 0..31 has no mask bit, so asking about 32 answers true.
bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
  return Current().GetIgnoreLayerCollision(layerA, layerB);
}
Vec3 Physics::Gravity() { return Current().Gravity(); }
// Wakes every body, even those that ignore gravity.
void Physics::SetGravity(Vec3 gravity) { Current().SetGravity(gravity); }
bool Physics::QueriesHitTriggers() { return Current().QueriesHitTriggers(); }
void Physics::SetQueriesHitTriggers(bool hit) { Current().SetQueriesHitTriggers(hit); }

}  // namespace engine
