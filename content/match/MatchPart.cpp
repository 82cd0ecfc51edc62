// The match's part of both gameplay scenes: the manager, which watches the
// characters and their cameras, the score board, the game-over panel, the
// shared accent material and the music.
#include <memory>

#include "content/characters/CharacterLooks.h"
#include "content/match/ControlsHint.h"
#include "content/match/DeathShow.h"
#include "content/match/GameOverPanel.h"
#include "content/match/MatchContent.h"
#include "content/match/ScoreVariables.h"
#include "content/scenes/Gameplay.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/match/GameManager.h"
#include "game/match/HeighChecker.h"
#include "game/match/UIScoreControl.h"
#include "game/results/UIGameOver.h"

using namespace engine;

namespace content {

std::shared_ptr<Material> AccentMaterial() {
  static const std::shared_ptr<Material> accent = [] {
    auto m = Material::Make("Accent");
    m->SetColor(Material::kRedChannelColor, Color::White());
    return m;
  }();
  return accent;
}

void BuildMatchPart(GameplayScene& scene) {
  World& world = scene.world;
  AddMusicManager(world);  // for a match started without the menu; the run's first manager stays
  LoadScores(world);

  auto& manager = world.CreateObject("GameManager").AddComponent<GameManager>();
  manager.shader = AccentMaterial();
  const Ref<GameManager> managerRef = manager;
  for (SceneObject* character : scene.characters) {
    WearCrest(*character, manager.shader);  // the match's accent instead of a plain yellow
    if (auto* checker = character->GetComponent<Velloran::HeighChecker>()) {
      checker->onBeforeDestroy.Join([managerRef] {
        if (GameManager* m = managerRef.Get()) m->RemovePlayer();
      });
    }
  }
  AddDeathShows(world, scene.characters);
  UIGameOver& screen = match::BuildGameOverPanel(world);
  manager.uIGameOver = screen;
  if (!scene.canvas) {
    Log::Warning("The gameplay scene has no canvas: no score board");
    return;
  }
  std::vector<Rect> views;
  for (SceneObject* cameraObject : scene.cameras) {
    const Camera* camera = cameraObject ? cameraObject->GetComponentInChildren<Camera>(true) : nullptr;
    views.push_back(camera ? camera->rect : Rect{0.0f, 0.0f, 1.0f, 1.0f});
  }
  UIScoreControl& board = match::BuildScoreBoard(*scene.canvas, scene.characters, views);
  screen.turnOffObjects.push_back(board.Object());
  for (int p = 0; p < scene.players && p < static_cast<int>(views.size()); ++p) {
    match::ControlsHint& hint = match::BuildControlsHint(*scene.canvas, scene.characters[static_cast<std::size_t>(p)],
                                                         p, scene.players, views[static_cast<std::size_t>(p)]);
    screen.turnOffObjects.push_back(hint.Object());
  }
}

}  // namespace content
