#pragma once
// The game's one piece of interactive music. The first manager made starts the
// music and stays in charge for the whole run (it survives scene loads); any
// later one removes itself on creation, so the music never restarts. Screens
// change the music only through switches set on the manager's own object: the
// menu, the game-over screen and four gameplay layers, which the live score
// board climbs as the leading score passes exactly through each threshold.
#include <cstdint>

#include "engine/audio/Audio.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

class MusicManager : public engine::Component {
 public:
  // The surviving manager, or nullptr; it never makes one.
  static MusicManager* Instance();

  engine::SoundBank bank;
  engine::AudioEvent musicEvent;
  engine::AudioSwitch mainmenuSwitch;
  engine::AudioSwitch gameoverSwitch;
  engine::AudioSwitch gameplayLayer1Switch;
  engine::AudioSwitch gameplayLayer2Switch;
  engine::AudioSwitch gameplayLayer3Switch;
  engine::AudioSwitch gameplayLayer4Switch;
  std::int32_t scoreToPlayLayer4 = 0;
  std::int32_t scoreToPlayLayer3 = 0;
  std::int32_t scoreToPlayLayer2 = 0;

  void PlayMainMenuMusic();
  void PlayGameplayMusic();
  // Sets the layer whose threshold equals `score` exactly (the highest layer
  // first); a score between thresholds leaves the music as it is.
  void EvaluateGameplayMusic(std::uint32_t score);
  void PlayGameoverMusic();

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  void Set(const engine::AudioSwitch& state);

  static engine::Ref<MusicManager> instance;
};
