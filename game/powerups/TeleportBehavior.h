#pragma once
// Throws the picker forward by a random distance in one fast hop of the
// movement's own hop routine, leaving a trail of snapshots of its pose. The
// hop does not raise OnJump; stopping the movement's routines (a swap, the
// character's death) stops it without its end, which removes the trail and
// the holder.
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Template.h"
#include "game/powerups/EffectBehavior.h"
#include "game/powerups/EffectBehaviorComponent.h"
#include "game/powerups/ShurikenBakedMeshEmitter.h"

namespace Velloran {

class TeleportBehavior : public EffectBehavior {
 public:
  static constexpr float kHopSeconds = 0.5f;

  explicit TeleportBehavior(std::string assetName = "TeleportBehavior") : EffectBehavior(std::move(assetName)) {}
  TeleportBehavior(const TeleportBehavior& other)
      : EffectBehavior(other),
        minDistance(other.minDistance),
        maxDistance(other.maxDistance),
        teleportDirection(other.teleportDirection),
        effectPref(other.effectPref) {}

  float minDistance = 4.0f;
  float maxDistance = 10.0f;
  engine::Vec3 teleportDirection{0.0f, 0.0f, 1.0f};  // times the distance, not normalized
  const engine::Template* effectPref = nullptr;      // the trail, carrying a ShurikenBakedMeshEmitter

  void OnInit(EffectBehaviorComponent& holder) override;
  std::unique_ptr<EffectBehavior> Clone() const override { return CloneOf(*this); }
  engine::Vec3 Destination() const { return destination; }

 private:
  engine::Ref<ShurikenBakedMeshEmitter> effect;
  engine::Ref<EffectBehaviorComponent> behaviorComponent;
  engine::Vec3 destination{0.0f};
};

}  // namespace Velloran
