#pragma once
// What a sound bank holds, as content authors it: sounds (synthesised into
// sample buffers by the bank's build function when the bank is loaded), the
// events that play them, and the global parameters it declares.
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioTypes.h"

namespace engine {

// Every sound and the mix run at this rate, in mono samples for sounds.
inline constexpr int kAudioSampleRate = 48000;

struct SoundData {
  std::string name;
  std::vector<float> samples;  // mono, -1..1, at kAudioSampleRate
};

struct SwitchCase {
  std::string state;
  std::string sound;
};

struct EventDefinition {
  std::string name;
  std::string sound;              // the sound played, for an event without a switch group
  std::string switchGroup;        // when set, the object's state of this group picks the sound
  std::vector<SwitchCase> cases;  // the first case plays until a state of the group is set
  AudioBus bus = AudioBus::Effects;
  float gain = 1.0f;
  bool loop = false;
  bool positional = true;         // panned and faded by distance from the listener
  float maxDistance = 0.0f;       // silent from here on; 0 keeps the level at any distance
  float pitchVariation = 0.0f;    // random detune per post, in semitones either way
  float crossfadeSeconds = 0.5f;  // a switch change while playing crossfades over this time
};

struct ParameterDefinition {
  std::string name;
  float defaultValue = 1.0f;
  bool drivesBusVolume = false;  // the value (0..1) sets the volume of `bus`
  AudioBus bus = AudioBus::Effects;
};

struct SoundBankDefinition {
  std::vector<SoundData> sounds;
  std::vector<EventDefinition> events;
  std::vector<ParameterDefinition> parameters;
};

// Fills a bank's definition; it must give the same result every time (banks are cached).
using SoundBankBuilder = std::function<void(SoundBankDefinition&)>;

}  // namespace engine
