#pragma once
// On every cell of a lane: a character that drops into the cell while it is
// deep water (a trigger) makes a splash there. Solid cells report no entries.
#include "engine/audio/AudioTypes.h"
#include "engine/core/Component.h"

namespace Velloran {

class DeepWaterSplash : public engine::Component {
 public:
  engine::AudioEvent splashSfx;

 protected:
  void OnTriggerEntry(engine::Collider& other) override;
};

}  // namespace Velloran
