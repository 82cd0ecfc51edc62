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

// The score board under `canvas`, one label per character (player 1's first).
UIScoreControl& BuildScoreBoard(engine::SceneObject& canvas, const std::vector<engine::SceneObject*>& characters);
// The game-over panel on a canvas of its own, out of sight until shown; its
// pop-up plays on real time, since the game is stopped while it shows.
UIGameOver& BuildGameOverPanel(engine::World& world);

}  // namespace content::match
