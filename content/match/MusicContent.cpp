// The run-long music manager: the game's bank, its one looping piece and the
// six states of the "Music" switch, with the gameplay thresholds.
#include "content/audio/GameAudio.h"
#include "content/match/MatchContent.h"
#include "content/match/MatchTuning.h"
#include "engine/core/World.h"
#include "game/results/MusicWiring.h"

namespace content {

void AddMusicManager(engine::World& world) {
  world.Build([&] {
    const GameAudio& a = Sounds();
    MakeMusicManager(
        world, "MusicManager",
        {.bank = a.bank,
         .musicEvent = a.music,
         .mainMenu = a.musicMenu,
         .gameOver = a.musicGameOver,
         .gameplayLayers = {a.musicLayer1, a.musicLayer2, a.musicLayer3, a.musicLayer4},
         .scoreToPlayLayers = {match::kScoreToPlayLayer2, match::kScoreToPlayLayer3, match::kScoreToPlayLayer4}});
  });
}

}  // namespace content
