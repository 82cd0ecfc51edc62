/*
 * Turns a given object into a player character: tag and layer first, then body and collider, then
 * the ground and height checks, and last the movement, which takes its input, hop settings and
 * sounds from the parts.
 */
#include "game/match/CharacterParts.h"

#include "engine/physics/Physics.h"
#include "game/match/GroundDetector.h"
#include "game/match/HeighChecker.h"
#include "game/match/PlayerMovement.h"
#include "game/world/Playfield.h"

namespace Velloran {

PlayerMovement& AddCharacterParts(engine::SceneObject& character, const CharacterParts& parts) {
  character.tag = "Player";
  character.layer = Playfield::Layer::Characters;
  // Shown between physics steps, so a hop moves evenly at any frame rate and glides in slow motion.
  character.AddComponent<engine::RigidBody>(
      engine::RigidBodyDef{.interpolation = engine::RigidBodyInterpolation::Interpolate});
  // One number fills all three axes, so the default 0.6 makes a cube.
  character.AddComponent<engine::BoxCollider>(engine::BoxColliderDef{.size = engine::Vec3(parts.bodySize)});
  character.AddComponent<GroundDetector>();
  character.AddComponent<HeighChecker>();
  auto& movement = character.AddComponent<PlayerMovement>();
  // These are filled in after AddComponent returns, so the movement's constructor sees none of
  // them.
  movement.moveAction = parts.moveAction;
  movement.jumpDuration = parts.jumpDuration;
  movement.jumpHeightBehaviour = parts.jumpHeight;
  movement.obstacleMask = engine::LayerBit(Playfield::Layer::Obstacles);
  movement.jumpSfx = parts.jumpSfx;
  movement.stepsSfx = parts.stepsSfx;
  return movement;
}

}  // namespace Velloran
