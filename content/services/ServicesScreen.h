#pragma once
// The game services as the game authors them: the achievements' titles and
// descriptions, and the screens that show them and the leaderboard.
//
// RegisterServices makes the one screen object of the run (kept across scene
// loads) when content registers the game, before the first scene opens, so
// that it listens from the start: the client's request to show a screen can
// come from any scene.
#include <vector>

#include "game/results/UIGameServicesScreen.h"

namespace engine {
class World;
}

namespace content {

// The achievements in the order the screen lists them.
const std::vector<UIGameServicesScreen::AchievementInfo>& AchievementTexts();

void RegisterServices(engine::World& world);

}  // namespace content
