#pragma once
// A music manager as the game wires one, with no bank: each screen's state a
// case of the "Music" switch ("Menu", "GameOver", "Layer1" to "Layer4"), set on
// the manager's object and recorded by the world's audio engine.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Core.h"
#include "game/results/MusicManager.h"

namespace testing_support {

inline MusicManager& AddTestMusicManager(engine::World& world, std::int32_t layer2, std::int32_t layer3,
                                         std::int32_t layer4) {
  auto& music = world.CreateObject("Music").AddComponent<MusicManager>();
  music.mainmenuSwitch = engine::AudioSwitch{"Music", "Menu"};
  music.gameoverSwitch = engine::AudioSwitch{"Music", "GameOver"};
  music.gameplayLayer1Switch = engine::AudioSwitch{"Music", "Layer1"};
  music.gameplayLayer2Switch = engine::AudioSwitch{"Music", "Layer2"};
  music.gameplayLayer3Switch = engine::AudioSwitch{"Music", "Layer3"};
  music.gameplayLayer4Switch = engine::AudioSwitch{"Music", "Layer4"};
  music.scoreToPlayLayer2 = layer2;
  music.scoreToPlayLayer3 = layer3;
  music.scoreToPlayLayer4 = layer4;
  return music;
}

// The states set on the "Music" switch so far, in order.
inline std::vector<std::string> MusicStates(engine::World& world) {
  std::vector<std::string> out;
  for (const auto& r : world.GetSubsystem<engine::AudioEngine>().recorder.Records()) {
    if (r.call == engine::AudioCall::SetSwitch) out.emplace_back(r.state.View());
  }
  return out;
}

}  // namespace testing_support
