/*
 * Destroys its own object once its height drops strictly below heighCheck.
 */
#include "game/match/HeighChecker.h"

namespace Velloran {

void HeighChecker::LateUpdate() {
  if (GetTransform().Position().y < heighCheck) GetWorld().Destroy(Object());
}

}  // namespace Velloran
