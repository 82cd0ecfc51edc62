#pragma once
// What makes a scene object a player character, whatever it looks like:
// tagged "Player" on the characters' layer, an interpolated rigid body with a
// box collider, ground detection, the fall-out check and the hop against the
// obstacles' layer. The game dresses it with looks and reactions around these.
#include "engine/audio/Audio.h"
#include "engine/core/Core.h"
#include "engine/input/Input.h"

namespace Velloran {

class PlayerMovement;

struct CharacterParts {
  engine::InputAction* moveAction = nullptr;  // owned by the world's input system
  float bodySize = 0.6f;                      // the collider's edge
  float jumpDuration = 0.1f;
  engine::Curve jumpHeight;  // height above the destination over the hop's normalized time
  engine::AudioEvent jumpSfx;
  engine::AudioEvent stepsSfx;
};

// Adds the parts to `character`, in the order the game relies on, and returns its movement.
PlayerMovement& AddCharacterParts(engine::SceneObject& character, const CharacterParts& parts);

}  // namespace Velloran
