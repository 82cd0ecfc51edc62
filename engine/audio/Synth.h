#pragma once
// A small synthesiser for sound banks built in code: notes of simple waves
// with a glide and an envelope, seeded noise, a low-pass filter and level
// helpers. Everything is deterministic: the same calls give the same samples.
#include <cstdint>
#include <vector>

namespace engine::synth {

enum class Wave : std::uint8_t { Sine, Triangle, Square, Saw, Noise };

struct Note {
  Wave wave = Wave::Sine;
  float start = 0.0f;        // seconds into the buffer
  float duration = 0.1f;     // seconds, release included
  float frequency = 440.0f;  // Hz at the start
  float glideTo = 0.0f;      // Hz at the end (0: no glide), exponential
  float level = 0.5f;
  float attack = 0.005f;  // seconds of linear rise
  float decay = 0.0f;     // seconds for the level to fall to a third (0: holds)
  float release = 0.02f;  // seconds of linear fall at the end
  float vibratoHz = 0.0f;
  float vibratoDepth = 0.0f;  // fraction of the frequency
  std::uint32_t seed = 1;     // for noise
};

// A silent buffer of `seconds` at the mix's sample rate.
std::vector<float> Silence(float seconds);
// Adds a note to the buffer (growing it if the note runs past its end).
void Add(std::vector<float>& buffer, const Note& note);
// A one-pole low-pass over the buffer; `wrap` runs it round a loop so the seam is smooth.
void LowPass(std::vector<float>& buffer, float cutoffHz, bool wrap = false);
// Scales so that the loudest sample reaches `peak`.
void Normalize(std::vector<float>& buffer, float peak);
// Multiplies by a slow sine: 1 - depth/2 * (1 - cos), for throbbing loops.
void Tremolo(std::vector<float>& buffer, float hz, float depth);
// The frequency of a note: 0 is A4 (440 Hz), in semitones.
float Semitone(float fromA4);

}  // namespace engine::synth
