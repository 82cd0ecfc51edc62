#pragma once
// Where the player hears from: put one on the camera (or the character).
// Sounds are panned by their side of the listener's right direction and fade
// with distance from it. The latest listener activated is the one in use;
// with none, sounds are panned around the engine's fixed listener placement
// and keep their level at any distance.
#include "engine/core/Component.h"

namespace engine {

class AudioListener final : public Component {
 protected:
  void OnActivate() override;
  void OnDeactivate() override;
};

}  // namespace engine
