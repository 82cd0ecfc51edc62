/*
 * Sets up the match's colour, player list and camera list, then answers each death with a chain of
 * routines. RemovePlayer starts CheckPlayers, which prunes the list and then starts CheckCameras,
 * which may start LerpCameraRect. The end-of-frame waits matter, because each step reads lists
 * that pending destructions must already have reached. The player list is static, so it is shared
 * beyond one instance.
 */
#include "game/match/GameManager.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/services/GameServices.h"
#include "game/results/GPGSIds.h"
#include "game/results/GameTimeScale.h"
#include "game/results/UIGameOver.h"

using namespace engine;

namespace {

constexpr float kWideningSeconds = 1.0f;
constexpr double kBothPlayersProgress = 100.0;

bool Exists(const SceneObject* o) { return o && !o->IsDestroyed(); }

}  // namespace

void GameManager::BeforeFirstFrame() {
  // Drawn one by one: red, then green, then blue.
  const float r = Random::Range(0.0f, 1.0f);
  const float g = Random::Range(0.0f, 1.0f);
  const float b = Random::Range(0.0f, 1.0f);
  if (shader) shader->SetColor(Material::kRedChannelColor, Color{r, g, b, 1.0f});
  FindExistingPlayers();
  if (players.size() > 1) {
    GameServices::Current().ReportProgress(GPGSIds::achievement_eternal_rivals, kBothPlayersProgress, [](bool) {});
  }
  std::vector<CameraBrain*> brains;
  GetWorld().FindObjectsOfType(brains);
  cameraBrains.assign(brains.begin(), brains.end());
}

void GameManager::FindExistingPlayers() {
  // Replaces the whole static list, so no entry of an earlier scene stays in it.
  std::vector<SceneObject*> found;
  GetWorld().FindAllWithTag("Player", found);
  players.assign(found.begin(), found.end());
}

void GameManager::RemovePlayer() { StartRoutine(CheckPlayers()); }

Routine GameManager::CheckPlayers() {
  co_await EndOfFrame();  // the destroyed character is gone by now
  PlayerList living;
  for (const Ref<SceneObject>& p : players) {
    if (Exists(p.Get())) living.push_back(p);
  }
  players = std::move(living);
  if (players.empty()) {
    GameTimeScale::EndMatch();  // stays stopped whatever a running slow motion does at its end
    if (UIGameOver* screen = uIGameOver.Get()) screen->Show();
  }
  co_await EndOfFrame();
  StartRoutine(CheckCameras());
}

Routine GameManager::CheckCameras() {
  co_await EndOfFrame();
  // One camera, or no player left: nothing to change.
  if (cameraBrains.size() < 2 || players.empty()) co_return;
  for (const Ref<CameraBrain>& brain : cameraBrains) {
    CameraBrain* b = brain.Get();
    VirtualCamera* view = b ? b->ActiveVirtualCamera() : nullptr;
    if (!view || Exists(view->Follow())) continue;
    GetWorld().Destroy(view->Object());
    GetWorld().Destroy(b->Object());  // the dead player's real camera
  }
  // The destructions asked for above must take effect before the erase below can drop their
  // brains.
  co_await EndOfFrame();
  std::erase_if(cameraBrains, [](const Ref<CameraBrain>& b) { return !b.Get() || b->IsDestroyed(); });
  if (cameraBrains.size() == 1) {
    if (Camera* survivor = cameraBrains.front()->OutputCamera())
      StartRoutine(LerpCameraRect(survivor, kWideningSeconds));
  }
}

Routine GameManager::LerpCameraRect(Ref<Camera> camera, float duration) {
  if (!camera) co_return;
  const Vec2 xy{camera->rect.x, camera->rect.y};
  const Vec2 size{camera->rect.width, camera->rect.height};
  float lerp = 0.0f;
  for (;;) {
    // Looked up again on every pass, since the camera can go during the wait for the next frame.
    Camera* c = camera.Get();
    if (!c) co_return;
    const float t = duration > 0.0f ? std::clamp(lerp / duration, 0.0f, 1.0f) : 1.0f;
    // For a right half with x 0.5 and width 0.5, t = 0.5 gives x 0.25 and width 0.75, so the right
    // edge stays at 1.
    const Vec2 at = xy + (Vec2(0.0f) - xy) * t;
    const Vec2 extent = size + (Vec2(1.0f) - size) * t;
    // The end is the whole screen exactly, whatever the float sums give.
    c->rect = t < 1.0f ? Rect{at.x, at.y, extent.x, extent.y} : Rect{0.0f, 0.0f, 1.0f, 1.0f};
    // Tested after the rectangle is set, so the pass that reaches the duration still shows the
    // full screen; a duration of zero or less ends on the first pass.
    if (!(lerp < duration)) co_return;
    lerp += Time::DeltaTime();
    co_await NextFrame();
  }
}
