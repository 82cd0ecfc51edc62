#pragma once
// Exchanges, in the frame of the pickup, the places of the picker and of
// another player chosen at random (after reseeding the global generator with
// the rounded game time), stops any hop either was in and leaves an effect
// object at both old places. Its holder goes at the end of that frame. With
// no other player there is nothing to swap with, and the effect only ends.
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Template.h"
#include "game/powerups/EffectBehavior.h"
#include "game/powerups/EffectBehaviorComponent.h"

namespace Velloran {

class SwapPositionsBehavior : public EffectBehavior {
 public:
  explicit SwapPositionsBehavior(std::string assetName = "SwapPositionsBehavior")
      : EffectBehavior(std::move(assetName)) {}
  SwapPositionsBehavior(const SwapPositionsBehavior& other)
      : EffectBehavior(other), otherPlayersTag(other.otherPlayersTag), effectPref(other.effectPref) {}

  // Tag of the other players with whom an exchange of positions could be made.
  std::string otherPlayersTag = "Player";
  const engine::Template* effectPref = nullptr;  // left at both places

  void OnInit(EffectBehaviorComponent& holder) override;
  std::unique_ptr<EffectBehavior> Clone() const override { return CloneOf(*this); }

 private:
  std::vector<engine::Ref<engine::SceneObject>> othersPlayers;
};

}  // namespace Velloran
