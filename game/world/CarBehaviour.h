#pragma once
// A vehicle: its running sound while it is active, a sound when it comes into
// view, and death to any player character that touches its trigger.
#include "engine/audio/AudioTypes.h"
#include "engine/core/Component.h"

class CarBehaviour : public engine::Component {
 public:
  engine::AudioEvent enableSfx;
  engine::AudioEvent visibleSfx;
  engine::AudioEvent triggerEnterSfx;

 protected:
  void OnActivate() override;
  void OnDeactivate() override;
  void OnBecameVisible() override;
  void OnTriggerEntry(engine::Collider& other) override;
};
