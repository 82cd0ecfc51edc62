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
#include "game/results/MusicWiring.h"

namespace testing_support {

inline MusicManager& AddTestMusicManager(engine::World& world, std::int32_t layer2, std::int32_t layer3,
                                         std::int32_t layer4) {
  return MakeMusicManager(
      world, "Music",
      {.mainMenu = {"Music", "Menu"},
       .gameOver = {"Music", "GameOver"},
       .gameplayLayers = {engine::AudioSwitch{"Music", "Layer1"}, engine::AudioSwitch{"Music", "Layer2"},
                          engine::AudioSwitch{"Music", "Layer3"}, engine::AudioSwitch{"Music", "Layer4"}},
       .scoreToPlayLayers = {layer2, layer3, layer4}});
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
