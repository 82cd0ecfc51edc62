#pragma once
// The base of every power-up effect: a data asset with an icon for the pickups
// and a sound posted when it starts. A catalogue holds the authored assets and
// never changes them; each pickup taken runs a fresh copy (Clone), owned by the
// effect holder on the character, which keeps the per-use state.
#include <memory>
#include <string>

#include "engine/audio/AudioTypes.h"
#include "engine/core/Asset.h"
#include "engine/core/Template.h"
#include "engine/render/Texture.h"

namespace Velloran {

class EffectBehaviorComponent;

class EffectBehavior : public engine::Asset {
 public:
  ~EffectBehavior() override = default;

  std::shared_ptr<const engine::Sprite> effectIcon;
  engine::AudioEvent effectSfx;  // posted on the holder's object first thing when the effect starts

  const std::shared_ptr<const engine::Sprite>& EffectIcon() const { return effectIcon; }

  // Starts the effect for the character that carries `behaviorComponent`.
  virtual void OnInit(EffectBehaviorComponent& behaviorComponent) = 0;
  // The copy's own destruction moment: its holder is being destroyed (at the
  // end of a frame, or with the character). What the effect must undo, it undoes here.
  virtual void OnDestroy() {}
  // A new copy with the authored settings and no per-use state, named name + "(Clone)".
  virtual std::unique_ptr<EffectBehavior> Clone() const = 0;

 protected:
  explicit EffectBehavior(std::string assetName) : engine::Asset(std::move(assetName)) {}
  EffectBehavior(const EffectBehavior&) = default;

  // Clone() for a concrete effect whose copy constructor copies only authored settings.
  template <class T>
  static std::unique_ptr<EffectBehavior> CloneOf(const T& asset) {
    auto copy = std::make_unique<T>(asset);
    copy->name += engine::kCopySuffix;
    return copy;
  }
};

}  // namespace Velloran
