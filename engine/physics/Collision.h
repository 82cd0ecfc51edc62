#pragma once
// What a contact report carries: the other collider and every contact point,
// each normal pointing from the other collider towards the receiving one (a
// floor under a character reads y = 1).
#include <span>

#include "engine/core/Math.h"

namespace engine {

class Collider;
class RigidBody;
class SceneObject;

struct ContactPoint {
  Vec3 point{0.0f};         // on the other collider's surface
  Vec3 normal{0.0f};        // unit length, from the other collider towards the receiver
  float separation = 0.0f;  // 0 or negative: how deep the two overlap
};

// Handed to OnContactBegin / OnContactStay. Valid only during the call.
struct Collision {
  Collider* collider = nullptr;      // the other collider
  Collider* thisCollider = nullptr;  // the receiver's own collider in this contact
  RigidBody* rigidBody = nullptr;    // the other collider's body, if it has one
  std::span<const ContactPoint> contacts;

  int ContactCount() const { return static_cast<int>(contacts.size()); }
  const ContactPoint& GetContact(int index) const { return contacts[static_cast<std::size_t>(index)]; }
  SceneObject& OtherObject() const;  // the other collider's scene object
};

}  // namespace engine
