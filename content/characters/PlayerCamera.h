#pragma once
// Each player's view: a real camera with a camera brain, a virtual camera
// that follows the character (framed by CameraFraming), and a
// post-processing volume under the character with a vignette at rest, which
// the ink effect darkens for the other players.
//
// The views are told apart by layer: player p's virtual camera and volume
// stand on kViewLayers[p], and player p's camera sees only its own view layer
// (in its culling mask, which the brain reads for virtual cameras, and in its
// volume mask). Nothing drawn stands on these layers.
#include "engine/core/Math.h"
#include "game/world/Playfield.h"

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace content {

inline constexpr int kViewLayers[2] = {13, 14};
static_assert(kViewLayers[0] > Playfield::Layer::Pickups && kViewLayers[1] > Playfield::Layer::Pickups,
              "the view layers stand apart from the playfield's physics layers");

// Player p's part of the screen: the whole screen for one player; for two,
// side by side (player 1 on the left) on a landscape screen, one above the
// other (player 1 on top) on an upright one, where halves side by side would
// be too narrow to show a lane. The halves leave a thin dark line between them
// (`kSplitGap` of the screen on either side of the middle).
inline constexpr float kSplitGap = 0.0012f;
engine::Rect PlayerViewport(int player, int players, bool upright);

// Makes player `player`'s camera ("Camera 1", "Camera 2") with its brain,
// audio listener and virtual camera following `character`, and the vignette
// volume under `character`. Returns the real camera's object.
engine::SceneObject& BuildPlayerView(engine::World& world, engine::SceneObject& character, int player, int players);

}  // namespace content
