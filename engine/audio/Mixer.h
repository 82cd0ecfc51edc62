#pragma once
// The mixer: a fixed pool of voices summed into two buses (music, effects)
// and then into stereo. The main thread owns the choice of voice slots and
// sends commands; the mixing side (SDL's audio thread, or the main thread in
// step with the frames) applies them at the start of each block and reports
// every voice that ends. Nothing here allocates or locks after construction.
//
// Gains, pans and bus volumes glide to their targets over one block, and a
// fade is a linear ramp of the voice's envelope, so that no change clicks.
//
// The sum leaves headroom (every sound is scaled down before the buses are
// added up) and then goes through a limiter: a gain that drops at once to
// hold a loud peak under the ceiling and comes back slowly, and a soft knee
// above its threshold, so that sounds piling up over the music are made
// quieter instead of being cut off at full scale.
#include <cstdint>

#include "engine/audio/AudioTypes.h"
#include "engine/audio/SpscRing.h"

namespace engine {

struct MixerCommand {
  enum class Type : std::uint8_t { Start, Stop, SetGainPan, SetBusVolume };
  Type type = Type::Start;
  std::uint16_t voice = 0;
  std::uint32_t serial = 0;        // which start of the slot the command is about
  const float* samples = nullptr;  // Start: mono samples that outlive the voice
  std::uint32_t length = 0;
  float gain = 1.0f;                 // Start, SetGainPan; SetBusVolume: the volume
  float pan = 0.0f;                  // -1 left .. 1 right
  float rate = 1.0f;                 // playback speed (detune)
  float fadeSeconds = 0.0f;          // Start: fade in; Stop: fade out (0: at once)
  std::int16_t syncWith = -1;        // Start: begin where this voice is in its loop
  AudioBus bus = AudioBus::Effects;  // Start, SetBusVolume
  bool loop = false;
};

struct VoiceEnd {
  std::uint16_t voice = 0;
  std::uint32_t serial = 0;
};

class Mixer {
 public:
  static constexpr int kVoices = 48;
  static constexpr int kBlock = 256;  // frames mixed at a time
  static constexpr float kHeadroom = 0.7f;       // the sum's scale before limiting (about -3 dB)
  static constexpr float kLimitThreshold = 0.8f;  // the limiter leaves what stays below this alone
  static constexpr float kLimitCeiling = 0.95f;   // and no sample comes out louder than this

  // ---- main thread
  bool Send(const MixerCommand& command) { return commands_.Push(command); }
  bool TakeEnd(VoiceEnd& out) { return ends_.Pop(out); }

  // ---- mixing side
  // Writes `frames` interleaved stereo frames (overwriting `out`), each sample in -1..1.
  void Mix(float* out, int frames);
  // Moves every voice on by `frames` without producing sound (the null output).
  void Advance(int frames);

 private:
  struct Voice {
    bool active = false;
    bool loop = false;
    bool stopping = false;
    AudioBus bus = AudioBus::Effects;
    std::uint32_t serial = 0;
    const float* samples = nullptr;
    std::uint32_t length = 0;
    double position = 0.0;
    float rate = 1.0f;
    float gainL = 0.0f, gainR = 0.0f;      // as of now
    float targetL = 0.0f, targetR = 0.0f;  // reached by the end of the next block
    float envelope = 1.0f;
    float envelopeStep = 0.0f;  // per frame
  };

  void ApplyCommands();
  void Start(const MixerCommand& c);
  void Stop(Voice& v, float fadeSeconds);
  void Finish(int index);
  // Adds `frames` of voice `index` into `bus` (interleaved stereo).
  void MixVoice(int index, float* bus, int frames);
  // Limits one stereo frame in place, its gain following the louder side.
  void Limit(float& left, float& right);

  Voice voices_[kVoices];
  // Bit i set while voice i is active: the blocks visit the playing voices only, in order.
  std::uint64_t activeVoices_ = 0;
  static_assert(kVoices <= 64);
  float busVolume_[2] = {1.0f, 1.0f};
  float busTarget_[2] = {1.0f, 1.0f};
  float busBuffer_[2][kBlock * 2] = {};
  float limiterGain_ = 1.0f;
  SpscRing<MixerCommand, 1024> commands_;
  SpscRing<VoiceEnd, 256> ends_;
};

// Left and right gains for a pan of -1 (left) .. 1 (right): 1 on both sides
// in the middle, constant power between.
void PanGains(float pan, float& left, float& right);

}  // namespace engine
