/*
 * Creates an object with a music manager and copies the wiring's audio settings and score
 * thresholds into it.
 */
#include "game/results/MusicWiring.h"

#include <utility>

#include "game/results/MusicManager.h"

MusicManager& MakeMusicManager(engine::World& world, std::string name, const MusicWiring& wiring) {
  auto& music = world.CreateObject(std::move(name)).AddComponent<MusicManager>();
  music.bank = wiring.bank;
  music.musicEvent = wiring.musicEvent;
  music.mainmenuSwitch = wiring.mainMenu;
  music.gameoverSwitch = wiring.gameOver;
  music.gameplayLayer1Switch = wiring.gameplayLayers[0];
  music.gameplayLayer2Switch = wiring.gameplayLayers[1];
  music.gameplayLayer3Switch = wiring.gameplayLayers[2];
  music.gameplayLayer4Switch = wiring.gameplayLayers[3];
  // The scores start at layer 2, so index 0 here pairs with gameplayLayers[1]; layer 1 has no
  // threshold because PlayGameplayMusic sets it directly.
  music.scoreToPlayLayer2 = wiring.scoreToPlayLayers[0];
  music.scoreToPlayLayer3 = wiring.scoreToPlayLayers[1];
  music.scoreToPlayLayer4 = wiring.scoreToPlayLayers[2];
  return music;
}
