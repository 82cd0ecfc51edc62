#include "content/Content.h"

#include "content/Playground.h"
#include "content/audio/GameAudio.h"
#include "content/match/MatchContent.h"
#include "content/menus/PausePart.h"
#include "content/scenes/Gameplay.h"
#include "content/scenes/MainMenu.h"
#include "content/services/AchievementToasts.h"
#include "content/services/ServicesScreen.h"
#include "content/ui/UiResources.h"
#include "engine/core/World.h"

namespace content {

void RegisterAll(engine::World& world) {
  // Build indices follow the order of registration: "MainMenu" 0,
  // "Gameplay-Single" 1, "Gameplay-Multi" 2, then the playground.
  RegisterMainMenu(world);
  AddGameplayPart(BuildMatchPart);
  RegisterGameplay(world);
  AddGameplayPart(BuildPausePart);
  RegisterPlayground(world);
  RegisterAudio(world);
  RegisterUiResources(world);
  RegisterServices(world);  // the run-long achievements and leaderboard screen
  RegisterAchievementToasts(world);
}

}  // namespace content
