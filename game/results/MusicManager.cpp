/*
 * Keeps one live music manager and turns each screen's request into a switch set on its own
 * object, the one the music event was posted on.
 */
#include "game/results/MusicManager.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

using namespace engine;

Ref<MusicManager> MusicManager::instance;

MusicManager* MusicManager::Instance() {
  MusicManager* live = instance.Get();
  return live && !live->IsDestroyed() ? live : nullptr;
}

void MusicManager::OnCreate() {
  // A duplicate leaves before it touches the handle, so its OnDestroy finds another manager there
  // and does not clear it.
  if (Instance()) {
    GetWorld().Destroy(Object());
    return;
  }
  instance = this;
  GetWorld().DontDestroyOnLoad(Object());
  bank.Load();
  musicEvent.Post(Object());
}

void MusicManager::OnDestroy() {
  if (instance.Get() == this) instance.Reset();
}

void MusicManager::Set(const AudioSwitch& state) { state.Set(Object()); }

void MusicManager::PlayMainMenuMusic() { Set(mainmenuSwitch); }
void MusicManager::PlayGameplayMusic() { Set(gameplayLayer1Switch); }
void MusicManager::PlayGameoverMusic() { Set(gameoverSwitch); }

void MusicManager::EvaluateGameplayMusic(std::uint32_t score) {
  // Both sides as 64-bit signed values: a negative threshold never matches.
  const std::int64_t s = score;
  // With thresholds 10, 20 and 30 for layers 2 to 4, a score of 20 sets layer 3 and 21 sets
  // nothing.
  if (s == std::int64_t{scoreToPlayLayer4}) {
    Set(gameplayLayer4Switch);
  } else if (s == std::int64_t{scoreToPlayLayer3}) {
    Set(gameplayLayer3Switch);
  } else if (s == std::int64_t{scoreToPlayLayer2}) {
    Set(gameplayLayer2Switch);
  }
}
