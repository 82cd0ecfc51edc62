#pragma once
// The game's sound: one bank, "Main", of sounds synthesised when it loads,
// and the names that components are authored with. The music is one looping
// event whose sound follows the "Music" switch set on the music's object:
// the menu, the game-over screen, and four gameplay layers of growing
// intensity that share tempo and length, so that a change keeps the beat.
#include "engine/audio/Audio.h"

namespace engine {
class World;
}

namespace content {

struct GameAudio {
  engine::SoundBank bank{"Main"};

  // A character.
  engine::AudioEvent hop{"Play_Hop"};
  engine::AudioEvent land{"Play_Land"};
  engine::AudioEvent splash{"Play_Splash"};
  engine::AudioEvent bump{"Play_Bump"};  // a hop refused: soft, it comes often
  // How a character went: flattened by a vehicle, sunk in deep water, burnt by the lava, a fall.
  engine::AudioEvent flattened{"Play_Flattened"};
  engine::AudioEvent sunk{"Play_Sunk"};
  engine::AudioEvent burnt{"Play_Burnt"};
  engine::AudioEvent fell{"Play_Fell"};
  // Vehicles: the engine's loop (stopped with a fade), a soft rush on coming into view
  // (heard on every trip, so it stays quiet), a horn, the hit.
  engine::AudioEvent carEngine{"Play_CarEngine"};
  engine::AudioEvent carPass{"Play_CarPass"};
  engine::AudioEvent carHorn{"Play_CarHorn"};
  engine::AudioEvent carHit{"Play_CarHit"};
  engine::AudioEvent trainBell{"Play_TrainBell"};
  // Power-ups.
  engine::AudioEvent pickup{"Play_Pickup"};
  engine::AudioEvent freeze{"Play_Freeze"};
  engine::AudioEvent ink{"Play_Ink"};
  engine::AudioEvent slowMotion{"Play_SlowMotion"};
  engine::AudioEvent swap{"Play_Swap"};
  engine::AudioEvent teleport{"Play_Teleport"};
  // Menus.
  engine::AudioEvent click{"Play_Click"};
  engine::AudioEvent back{"Play_Back"};
  engine::AudioEvent play{"Play_Play"};
  engine::AudioEvent retry{"Play_Retry"};
  engine::AudioEvent newBest{"Play_NewBest"};
  engine::AudioEvent achievement{"Play_Achievement"};
  engine::AudioEvent hold{"Play_Hold"};
  engine::AudioEvent release{"Play_Release"};

  // The music and its states.
  engine::AudioEvent music{"Play_Music"};
  engine::AudioSwitch musicMenu{"Music", "Menu"};
  engine::AudioSwitch musicGameOver{"Music", "GameOver"};
  engine::AudioSwitch musicLayer1{"Music", "Layer1"};
  engine::AudioSwitch musicLayer2{"Music", "Layer2"};
  engine::AudioSwitch musicLayer3{"Music", "Layer3"};
  engine::AudioSwitch musicLayer4{"Music", "Layer4"};

  // The volumes (0..1), as the settings sliders set them.
  engine::AudioParameter musicVolume{"MusicVolume"};
  engine::AudioParameter sfxVolume{"SFXVolume"};
};

// The authored names, for the whole run.
const GameAudio& Sounds();

// Makes the bank known to the world's audio engine (the music manager loads it).
void RegisterAudio(engine::World& world);

// The bank's contents; deterministic.
void BuildMainBank(engine::SoundBankDefinition& bank);

// The parts of the bank, built in their own files.
void AddEffectSounds(engine::SoundBankDefinition& bank);
void AddMusic(engine::SoundBankDefinition& bank);

}  // namespace content
