#include "content/characters/Character.h"

#include "content/audio/GameAudio.h"
#include "content/characters/CharacterLooks.h"
#include "content/characters/CharacterReactions.h"
#include "content/characters/CharacterTuning.h"
#include "content/characters/PlayerInput.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/match/GroundDetector.h"
#include "game/match/HeighChecker.h"
#include "game/match/PlayerMovement.h"
#include "game/world/Playfield.h"

namespace content {

const char* CharacterName(int skin) { return skin == 0 ? "Player 1" : "Player 2"; }

engine::SceneObject& BuildCharacter(engine::World& world, const CharacterSetup& setup) {
  auto& character = world.CreateObject(CharacterName(setup.skin));
  character.tag = "Player";
  character.layer = Playfield::Layer::Characters;
  character.transform.SetPosition(StartPosition(setup.player, setup.players));
  engine::SceneObject& look = AddCharacterLook(world, character, setup.skin, kBodySize * 0.5f);
  // Trees and trucks between the camera and the character turn see-through: the hero is never hidden.
  if (auto* skin = look.GetComponent<engine::SkinnedMeshRenderer>()) skin->keptInSight = true;
  // Shown between physics steps, so a hop moves evenly at any frame rate and glides in slow motion.
  character.AddComponent<engine::RigidBody>(
      engine::RigidBodyDef{.interpolation = engine::RigidBodyInterpolation::Interpolate});
  character.AddComponent<engine::BoxCollider>(engine::BoxColliderDef{.size = engine::Vec3(kBodySize)});
  character.AddComponent<Velloran::GroundDetector>();
  character.AddComponent<Velloran::HeighChecker>();
  auto& movement = character.AddComponent<Velloran::PlayerMovement>();
  movement.moveAction = &MoveAction(setup.player, setup.players);
  movement.jumpDuration = kHopSeconds;
  movement.jumpHeightBehaviour = HopCurve();
  movement.obstacleMask = engine::LayerBit(Playfield::Layer::Obstacles);
  movement.jumpSfx = Sounds().hop;
  movement.stepsSfx = Sounds().land;
  AddCharacterReactions(world, character);
  return character;
}

}  // namespace content
