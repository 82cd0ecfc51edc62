// The run-long music manager: the game's bank, its one looping piece and the
// six states of the "Music" switch, with the gameplay thresholds.
#include "content/audio/GameAudio.h"
#include "content/match/MatchContent.h"
#include "content/match/MatchTuning.h"
#include "engine/core/World.h"
#include "game/results/MusicManager.h"

namespace content {

void AddMusicManager(engine::World& world) {
  world.Build([&] {
    const GameAudio& a = Sounds();
    auto& music = world.CreateObject("MusicManager").AddComponent<MusicManager>();
    music.bank = a.bank;
    music.musicEvent = a.music;
    music.mainmenuSwitch = a.musicMenu;
    music.gameoverSwitch = a.musicGameOver;
    music.gameplayLayer1Switch = a.musicLayer1;
    music.gameplayLayer2Switch = a.musicLayer2;
    music.gameplayLayer3Switch = a.musicLayer3;
    music.gameplayLayer4Switch = a.musicLayer4;
    music.scoreToPlayLayer2 = match::kScoreToPlayLayer2;
    music.scoreToPlayLayer3 = match::kScoreToPlayLayer3;
    music.scoreToPlayLayer4 = match::kScoreToPlayLayer4;
  });
}

}  // namespace content
