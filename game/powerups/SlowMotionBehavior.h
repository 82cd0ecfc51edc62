#pragma once
// Slows the whole game to a tenth of its speed for `effectDuration` real
// seconds while the picker keeps its pace (its hops run on real time). The
// countdown is an async frame loop that runs on when the picker dies or the
// scene changes. Its end lifts the slow motion for everybody, but never
// resumes a paused game or a finished match (GameTimeScale).
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "game/match/PlayerMovement.h"
#include "game/powerups/EffectBehavior.h"
#include "game/powerups/EffectBehaviorComponent.h"

namespace Velloran {

class SlowMotionBehavior : public EffectBehavior {
 public:
  explicit SlowMotionBehavior(std::string assetName = "SlowMotionBehavior") : EffectBehavior(std::move(assetName)) {}
  SlowMotionBehavior(const SlowMotionBehavior& other) : EffectBehavior(other), effectDuration(other.effectDuration) {}

  float effectDuration = 5.0f;  // Effect duration in seconds

  void OnInit(EffectBehaviorComponent& holder) override;
  std::unique_ptr<EffectBehavior> Clone() const override { return CloneOf(*this); }

 private:
  static engine::Routine StartCountdown(float duration, engine::Ref<PlayerMovement> movement,
                                        engine::Ref<EffectBehaviorComponent> holder);

  engine::Ref<EffectBehaviorComponent> behaviorComponent;
  engine::Ref<PlayerMovement> playerMovement;
};

}  // namespace Velloran
