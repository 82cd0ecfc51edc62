#pragma once
// The fall-out check: a character that has sunk below the height limit is
// destroyed, and however a character is destroyed, onBeforeDestroy tells
// whoever listens (the match manager counts the player out there).
#include "engine/core/Core.h"

namespace Velloran {

class HeighChecker : public engine::Component {
 public:
  float heighCheck = -0.2f;  // world height below which the character is gone
  engine::EventList onBeforeDestroy;

 protected:
  void LateUpdate() override;
  void OnDestroy() override { onBeforeDestroy.Raise(); }
};

}  // namespace Velloran
