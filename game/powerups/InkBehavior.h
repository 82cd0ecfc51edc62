#pragma once
// Darkens the other players' views: the vignette of every post-processing
// volume that is not under the picker fades in, holds `effectDuration` seconds
// and fades out, all on real time. A fade writes each volume with a vignette
// once per pass and waits a frame after each write, so with k such volumes a
// fade lasts about k seconds; with none it ends at once. The countdown is an
// async frame loop: it runs on when the picker dies, passes over volumes that
// went, and destroys the holder at its end if the holder is still there.
// A volume without a parent belongs to no character and is left alone.
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/render/PostProcess.h"
#include "game/powerups/EffectBehavior.h"
#include "game/powerups/EffectBehaviorComponent.h"

namespace Velloran {

class InkBehavior : public EffectBehavior {
 public:
  using Volumes = std::vector<engine::Ref<engine::PostProcessVolume>>;

  explicit InkBehavior(std::string assetName = "InkBehavior") : EffectBehavior(std::move(assetName)) {}
  InkBehavior(const InkBehavior& other) : EffectBehavior(other), effectDuration(other.effectDuration) {}

  float effectDuration = 5.0f;  // Effect duration in seconds

  void OnInit(EffectBehaviorComponent& holder) override;
  std::unique_ptr<EffectBehavior> Clone() const override { return CloneOf(*this); }
  const Volumes& DrivenVolumes() const { return volumes; }

  // Gathers the volumes that count as other players': on active objects, with
  // a parent that is not `picker`.
  static void OthersVolumes(const engine::SceneObject& picker, Volumes& out);

 private:
  // Owns copies of what it needs: the effect copy may be gone before it ends.
  static engine::Routine StartCountdown(Volumes volumes, float seconds, engine::Ref<EffectBehaviorComponent> holder);

  engine::Ref<EffectBehaviorComponent> behaviorComponent;
  Volumes volumes;
};

}  // namespace Velloran
