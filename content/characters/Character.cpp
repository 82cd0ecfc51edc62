/*
 * Assembles one player's character in the world: an object at its start place, then its look, the
 * gameplay parts and the reactions. The player number and count choose the start and the move
 * action, while the skin alone chooses the name and colours.
 */
#include "content/characters/Character.h"

#include "content/audio/GameAudio.h"
#include "content/characters/CharacterLooks.h"
#include "content/characters/CharacterReactions.h"
#include "content/characters/CharacterTuning.h"
#include "content/characters/PlayerInput.h"
#include "engine/core/World.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/match/CharacterParts.h"

namespace content {

const char* CharacterName(int skin) { return skin == 0 ? "Player 1" : "Player 2"; }

engine::SceneObject& BuildCharacter(engine::World& world, const CharacterSetup& setup) {
  auto& character = world.CreateObject(CharacterName(setup.skin));
  character.transform.SetPosition(StartPosition(setup.player, setup.players));
  // The character's origin is half a body above its feet, so the look hangs that far below it.
  engine::SceneObject& look = AddCharacterLook(world, character, setup.skin, kBodySize * 0.5f);
  // Trees and trucks between the camera and the character turn see-through: the hero is never hidden.
  if (auto* skin = look.GetComponent<engine::SkinnedMeshRenderer>()) skin->keptInSight = true;
  Velloran::AddCharacterParts(character, {.moveAction = &MoveAction(setup.player, setup.players),
                                          .bodySize = kBodySize,
                                          .jumpDuration = kHopSeconds,
                                          .jumpHeight = HopCurve(),
                                          .jumpSfx = Sounds().hop,
                                          .stepsSfx = Sounds().land});
  // Comes last: it searches the character for its look and its movement, and adds nothing if
  // either is missing.
  AddCharacterReactions(world, character);
  return character;
}

}  // namespace content
