#pragma once
// Layer masks, the rule for triggers in queries, and what a sweep reports.
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

class Collider;

// One bit per scene-object layer (0..31).
using LayerMask = std::uint32_t;
inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
constexpr LayerMask LayerBit(int layer) { return layer >= 0 && layer < 32 ? (1u << layer) : 0u; }

enum class TriggerRule {
  UseWorldDefault,  // the world's rule (PhysicsWorld::QueriesHitTriggers, true unless changed)
  Ignore,
  Collide,
};

struct CastHit {
  Vec3 point{0.0f};
  Vec3 normal{0.0f};      // of the surface hit, towards the sweep
  float distance = 0.0f;  // how far the sphere travelled before touching
  Collider* collider = nullptr;
};

}  // namespace engine
