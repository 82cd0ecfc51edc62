#pragma once
// Removes a one-shot particle object (a pickup's explosion, the swap's puff)
// once its particle system has stopped and its last particle has died.
#include "engine/core/Component.h"

class DestroyWhenParticlesEnd : public engine::Component {
 protected:
  void LateUpdate() override;
};
