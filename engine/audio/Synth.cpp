// The synthesiser's notes and filters; see Synth.h.
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/SoundBankDefinition.h"

namespace engine::synth {
namespace {

constexpr double kTau = 6.283185307179586;

// sin(2 pi phase) for a phase in [0, 1), from a refined parabola (error under 0.1%): cheap, and
// made of plain arithmetic, so every machine synthesises the same samples.
float FastSine(double phase) {
  // Phases from 0.5 up move down by one, so the parabola sees a signed half cycle. Phase 0.25
  // gives y = 2 - 1 = 1 and 0.75 gives y = -1. The next line leaves both peaks alone and only
  // bends the curve between them.
  const float p = static_cast<float>(phase < 0.5 ? phase : phase - 1.0);  // -0.5 .. 0.5
  const float y = 8.0f * p - 16.0f * p * std::abs(p);
  return 0.225f * (y * std::abs(y) - y) + y;
}

float Shape(Wave wave, double phase, std::uint32_t& noise) {
  const double p = phase - std::floor(phase);
  switch (wave) {
    case Wave::Sine:
      return FastSine(p);
    case Wave::Triangle:
      return static_cast<float>(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
    case Wave::Square:
      return p < 0.5 ? 1.0f : -1.0f;
    case Wave::Saw:
      return static_cast<float>(2.0 * p - 1.0);
    case Wave::Noise:
      // Xorshift: a state of zero would stay zero for good, so Add turns seed 0 into 1. The top 24
      // bits, divided by 2^23, give 0 up to just under 2, hence samples from -1 to just under 1.
      // Phase is not used, so frequency, glide and vibrato do not change noise.
      noise ^= noise << 13;
      noise ^= noise >> 17;
      noise ^= noise << 5;
      return static_cast<float>(noise >> 8) / static_cast<float>(1u << 23) - 1.0f;
  }
  return 0.0f;
}

}  // namespace

std::vector<float> Silence(float seconds) {
  return std::vector<float>(static_cast<std::size_t>(std::max(0.0f, seconds) * kAudioSampleRate), 0.0f);
}

// Samples are added to what the buffer holds, so notes may overlap in any order. A glide needs a
// frequency above zero, as the ratio and its logarithm are taken from it.
void Add(std::vector<float>& buffer, const Note& n) {
  const double rate = kAudioSampleRate;
  const auto first = static_cast<std::size_t>(std::max(0.0f, n.start) * rate);
  const auto count = static_cast<std::size_t>(std::max(0.0f, n.duration) * rate);
  if (count == 0) return;
  if (buffer.size() < first + count) buffer.resize(first + count, 0.0f);
  // Glide and decay are steady ratios per sample.
  const double glideStep = n.glideTo > 0.0f ? std::exp(std::log(n.glideTo / n.frequency) / count) : 1.0;
  const double decayStep = n.decay > 0.0f ? std::exp(-1.0986 / (n.decay * rate)) : 1.0;  // to a third
  const auto attack = static_cast<std::size_t>(std::max(0.0f, n.attack) * rate);
  const auto release = static_cast<std::size_t>(std::max(0.0f, n.release) * rate);
  std::uint32_t noise = n.seed ? n.seed : 1;
  double phase = 0.0, f = n.frequency, decay = 1.0, vibrato = 0.0;
  const double vibratoStep = n.vibratoHz / rate;
  for (std::size_t i = 0; i < count; ++i) {
    double env = decay * n.level;
    if (i < attack) {
      // Decay waits until the attack is over, so it starts from the note's full level.
      env *= static_cast<double>(i) / static_cast<double>(attack);
    } else {
      decay *= decayStep;
    }
    // Multiplies with the attack or decay. The last sample still has 1/release of the level, and a
    // release longer than the note lowers it from its first sample.
    if (count - i < release) env *= static_cast<double>(count - i) / static_cast<double>(release);
    buffer[first + i] += static_cast<float>(env) * Shape(n.wave, phase, noise);
    double step = f / rate;
    if (n.vibratoDepth > 0.0f) {
      step *= 1.0 + n.vibratoDepth * FastSine(vibrato);
      vibrato += vibratoStep;
      if (vibrato >= 1.0) vibrato -= 1.0;
    }
    phase += step;
    if (phase >= 1.0) phase -= 1.0;
    f *= glideStep;
  }
}

void LowPass(std::vector<float>& buffer, float cutoffHz, bool wrap) {
  if (buffer.empty()) return;
  const float a = 1.0f - std::exp(-static_cast<float>(kTau) * cutoffHz / kAudioSampleRate);
  float y = 0.0f;
  if (wrap) {
    // This pass writes nothing; it only brings y to where the loop's end leaves it.
    for (float x : buffer) y += a * (x - y);  // settle on the loop's end first
  }
  for (float& x : buffer) {
    y += a * (x - y);
    x = y;
  }
}

void Normalize(std::vector<float>& buffer, float peak) {
  float top = 0.0f;
  for (float x : buffer) top = std::max(top, std::abs(x));
  // A silent buffer stays as it is; scaling it would divide by zero.
  if (top <= 0.0f) return;
  const float k = peak / top;
  for (float& x : buffer) x *= k;
}

void Tremolo(std::vector<float>& buffer, float hz, float depth) {
  const double step = hz / kAudioSampleRate;
  double phase = 0.25;  // a cosine: the throb starts at full level
  for (float& x : buffer) {
    // The factor runs from 1 down to 1 - depth: with depth 0.4, from 1 to 0.6.
    x *= 1.0f - depth * 0.5f * (1.0f - FastSine(phase));
    phase += step;
    if (phase >= 1.0) phase -= 1.0;
  }
}

// Twelve semitones double the frequency: 12 gives 880 Hz, -12 gives 220 Hz.
float Semitone(float fromA4) { return 440.0f * std::exp2(fromA4 / 12.0f); }

}  // namespace engine::synth
