#pragma once
// How a music manager is wired: its bank and looping event (none: the states
// are set and recorded, nothing plays), the state each screen and gameplay
// layer sets on the "Music" switch, and the scores at which the layers come in.
#include <array>
#include <cstdint>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/Core.h"

class MusicManager;

struct MusicWiring {
  engine::SoundBank bank;
  engine::AudioEvent musicEvent;
  engine::AudioSwitch mainMenu;
  engine::AudioSwitch gameOver;
  std::array<engine::AudioSwitch, 4> gameplayLayers;  // layers 1 to 4
  std::array<std::int32_t, 3> scoreToPlayLayers{};    // layers 2 to 4
};

// A new object `name` with a music manager wired so. Call it inside World::Build,
// so that the manager is created wired.
MusicManager& MakeMusicManager(engine::World& world, std::string name, const MusicWiring& wiring);
