#pragma once
// The match's screen pieces, built by the match part: the score labels of the
// live score board and the game-over panel.
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class SceneObject;
class World;
}  // namespace engine
class UIGameOver;
class UIScoreControl;

namespace content::match {

// The score board under `canvas`, one label per character (player 1's first),
// each at the top left of its player's view (`views`: the cameras' normalized
// viewports, side by side or stacked; missing ones count as the whole screen),
// inside the screen's safe area.
UIScoreControl& BuildScoreBoard(engine::SceneObject& canvas, const std::vector<engine::SceneObject*>& characters,
                                const std::vector<engine::Rect>& views);
// The game-over panel on a canvas of its own, out of sight until shown; its
// pop-up plays on real time, since the game is stopped while it shows.
UIGameOver& BuildGameOverPanel(engine::World& world);

}  // namespace content::match
