#include "game/match/GroundDetector.h"

#include <cmath>

namespace Velloran {

void GroundDetector::SetMinGroundDotProduct() {
  minGroundDotProduct = std::cos(maxGroundAngle * (engine::kPi / 180.0f));
}

void GroundDetector::OnCreate() {
  // A sleeping body stops reporting its resting contacts, and the character would
  // read as airborne while it stands still.
  if (auto* rb = Object().GetComponent<engine::RigidBody>()) {
    rb->SetSleepThreshold(0.0f);
  } else {
    engine::Log::Warning("GroundDetector on \"" + Object().name + "\" has no rigid body next to it");
  }
  SetMinGroundDotProduct();
}

void GroundDetector::EvaluateCollision(const engine::Collision& collision) {
  for (const engine::ContactPoint& contact : collision.contacts) {
    if (contact.normal.y >= minGroundDotProduct) ++groundContactCount;
  }
}

}  // namespace Velloran
