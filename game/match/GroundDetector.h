#pragma once
// Whether a character stands on something walkable: every physics step it
// counts the contact points whose surface faces up closely enough.
#include "engine/core/Core.h"
#include "engine/physics/Physics.h"

namespace Velloran {

class GroundDetector : public engine::Component {
 public:
  GroundDetector() { SetMinGroundDotProduct(); }

  // True when the latest physics step produced at least one ground contact point.
  bool OnGround() const { return groundContactCount > 0; }
  // Recomputes minGroundDotProduct from maxGroundAngle.
  void SetMinGroundDotProduct();

  int groundContactCount = 0;
  float maxGroundAngle = 25.0f;  // degrees from horizontal
  float minGroundDotProduct = 0.0f;

 protected:
  void OnCreate() override;
  void PhysicsStep() override { ClearState(); }
  void OnContactBegin(const engine::Collision& collision) override { EvaluateCollision(collision); }
  void OnContactStay(const engine::Collision& collision) override { EvaluateCollision(collision); }

 private:
  void ClearState() { groundContactCount = 0; }
  void EvaluateCollision(const engine::Collision& collision);
};

}  // namespace Velloran
