#pragma once
// The player characters of a match: one scene object each, tagged "Player"
// and named "Player 1" or "Player 2" (pickups colour a player's toasts blue
// when its name holds a 1), with an interpolated rigid body, a box collider,
// ground detection, the fall-out check, the hop and the looks.
namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace content {

struct CharacterSetup {
  int player = 0;   // 0 or 1
  int players = 1;  // 1 or 2: which move action and which start
  int skin = 0;     // 0: blue, 1: red
};

// The name of a character: "Player 1" or "Player 2".
const char* CharacterName(int skin);

engine::SceneObject& BuildCharacter(engine::World& world, const CharacterSetup& setup);

}  // namespace content
