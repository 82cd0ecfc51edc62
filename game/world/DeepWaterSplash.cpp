/*
 * Looks up the lane's kind at the moment of entry, so the sound follows the lane's current kind;
 * without a lane, kind or valid sound nothing plays.
 */
#include "game/world/DeepWaterSplash.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/world/TileGenerator.h"

namespace Velloran {

void DeepWaterSplash::OnTriggerEntry(engine::Collider& other) {
  if (!other.Object().CompareTag("Player")) return;
  const TileGenerator* tile = lane.Get();
  const LaneKind* kind = tile ? tile->Kind() : nullptr;
  if (kind && kind->dropSfx.IsValid()) kind->dropSfx.Post(Object());
}

}  // namespace Velloran
