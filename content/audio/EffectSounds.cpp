// The bank's effect and menu sounds, synthesised from a few notes each.
#include <cmath>

#include "content/audio/GameAudio.h"
#include "engine/audio/Synth.h"

namespace content {
namespace {

using engine::synth::Add;
using engine::synth::LowPass;
using engine::synth::Normalize;
using engine::synth::Note;
using engine::synth::Wave;

// Synthesises the game's effect and menu sounds as float sample buffers and appends them, under
// their names, to a sound bank. A sound is built by mixing notes into a buffer, usually trimming
// the highs with a low-pass, and normalising last, because both mixing and filtering change the
// peak. One-off effects have a function each, while Arpeggio, Sweep and Blip are shared recipes
// that AddEffectSounds calls with different numbers. Noise notes carry fixed seeds, so a sound
// does not vary from one run to the next.
std::vector<float> Hop() {
  std::vector<float> s;  // a quick upward chirp with a soft click at the take-off
  Add(s, {.wave = Wave::Triangle, .duration = 0.11f, .frequency = 320, .glideTo = 780, .level = 0.8f, .decay = 0.08f});
  Add(s, {.wave = Wave::Noise, .duration = 0.015f, .level = 0.25f, .attack = 0.001f, .release = 0.01f, .seed = 11});
  LowPass(s, 6000);
  Normalize(s, 0.9f);
  return s;
}

std::vector<float> Land() {
  std::vector<float> s;  // a soft thump: a falling low sine and a muffled scuff
  Add(s, {.duration = 0.12f, .frequency = 170, .glideTo = 60, .level = 1.0f, .attack = 0.002f, .decay = 0.05f});
  Add(s, {.wave = Wave::Noise, .duration = 0.06f, .level = 0.3f, .attack = 0.001f, .decay = 0.02f, .seed = 23});
  LowPass(s, 1800);
  Normalize(s, 0.9f);
  return s;
}

// The spray is filtered in a buffer of its own, so its 2500 Hz cutoff leaves the bubbles
// untouched.
std::vector<float> Splash() {
  std::vector<float> s = engine::synth::Silence(0.6f);  // a burst of spray, then bubbles
  std::vector<float> spray;
  Add(spray, {.wave = Wave::Noise, .duration = 0.55f, .level = 1.0f, .attack = 0.005f, .decay = 0.15f, .seed = 5});
  LowPass(spray, 2500);
  // The index is bounded by the spray alone, so the spray (0.55 s) has to stay shorter than the
  // 0.6 s of silence it is added to; lengthen both together.
  for (std::size_t i = 0; i < spray.size(); ++i) s[i] += spray[i];
  for (int i = 0; i < 6; ++i) {
    const float at = 0.08f + 0.07f * static_cast<float>(i);
    // Stepping by 5 modulo 7 scatters the pitches instead of climbing: i = 0 to 5 gives 0, 5, 3,
    // 1, 6, 4, so 500, 1150, 890, 630, 1280 and 1020 Hz.
    const float f = 500.0f + 130.0f * static_cast<float>((i * 5) % 7);
    Add(s, {.start = at, .duration = 0.05f, .frequency = f, .glideTo = f * 1.8f, .level = 0.25f, .decay = 0.03f});
  }
  Normalize(s, 0.9f);
  return s;
}

std::vector<float> Bump() {
  std::vector<float> s;  // a muffled knock against something that does not give
  Add(s, {.duration = 0.08f, .frequency = 140, .glideTo = 90, .level = 1.0f, .attack = 0.001f, .decay = 0.03f});
  Add(s, {.wave = Wave::Noise, .duration = 0.03f, .level = 0.2f, .attack = 0.001f, .decay = 0.01f, .seed = 41});
  LowPass(s, 900);
  Normalize(s, 0.8f);
  return s;
}

std::vector<float> Flattened() {
  std::vector<float> s;  // a squelch: a quick downward squeak over a flat slap
  Add(s, {.wave = Wave::Square, .duration = 0.22f, .frequency = 700, .glideTo = 120, .level = 0.5f, .decay = 0.1f});
  Add(s, {.wave = Wave::Noise, .duration = 0.08f, .level = 0.8f, .attack = 0.001f, .decay = 0.03f, .seed = 13});
  LowPass(s, 2400);
  Normalize(s, 0.85f);
  return s;
}

// Each glug starts 70 Hz below the one before (420, 350, 280, 210) and slides to 0.6 of its own
// pitch, the first from 420 to 252 Hz. Starts are 0.09 s apart and notes 0.08 s long, which keeps
// the glugs separate.
std::vector<float> Sunk() {
  std::vector<float> s;  // glugs going down
  for (int i = 0; i < 4; ++i) {
    const float at = 0.09f * static_cast<float>(i);
    const float f = 420.0f - 70.0f * static_cast<float>(i);
    Add(s, {.start = at, .duration = 0.08f, .frequency = f, .glideTo = f * 0.6f, .level = 0.7f, .decay = 0.04f});
  }
  LowPass(s, 1500);
  Normalize(s, 0.8f);
  return s;
}

std::vector<float> Burnt() {
  std::vector<float> s = engine::synth::Silence(0.55f);  // a sizzle with a low whoomph under it
  std::vector<float> hiss;
  Add(hiss, {.wave = Wave::Noise, .duration = 0.55f, .level = 0.6f, .attack = 0.01f, .decay = 0.2f, .seed = 29});
  // Bounded by both buffers, since both are meant to last 0.55 s and the two lengths must agree
  // before one indexes the other.
  for (std::size_t i = 0; i < hiss.size() && i < s.size(); ++i) s[i] += hiss[i];
  Add(s, {.duration = 0.3f, .frequency = 90, .glideTo = 50, .level = 0.8f, .attack = 0.005f, .decay = 0.12f});
  LowPass(s, 5000);
  Normalize(s, 0.8f);
  return s;
}

std::vector<float> Fell() {
  std::vector<float> s;  // a falling whistle that fades away
  Add(s, {.wave = Wave::Sine, .duration = 0.5f, .frequency = 1400, .glideTo = 300, .level = 0.6f, .release = 0.2f});
  Normalize(s, 0.75f);
  return s;
}

std::vector<float> CarEngine() {
  // A one-second loop: whole cycles of 55 Hz and 110 Hz and of the 6 Hz throb, so the seam is silent.
  std::vector<float> s = engine::synth::Silence(1.0f);
  // Attack and release are zero because a fade at either end would be heard as a dip on every
  // repeat. A new pitch or length must still give whole cycles: 55 Hz over 1 s is 55, but over 0.5
  // s it would be 27.5 and the seam would click.
  Add(s, {.wave = Wave::Saw, .duration = 1.0f, .frequency = 55, .level = 0.6f, .attack = 0, .release = 0});
  Add(s, {.wave = Wave::Square, .duration = 1.0f, .frequency = 110, .level = 0.2f, .attack = 0, .release = 0});
  // Wrapping filters the buffer as a ring, so the start follows on from the end; a filter starting
  // from rest would leave a step at the seam.
  LowPass(s, 420, /*wrap=*/true);
  engine::synth::Tremolo(s, 6.0f, 0.35f);
  Normalize(s, 0.8f);
  return s;
}

std::vector<float> CarHorn() {
  std::vector<float> s;  // two beeps of a two-tone horn
  // The beeps last 0.18 s and start 0.22 s apart, leaving a 0.04 s gap; both tones share each
  // start so that they sound as a chord.
  for (float at : {0.0f, 0.22f}) {
    Add(s, {.wave = Wave::Square, .start = at, .duration = 0.18f, .frequency = 392, .level = 0.4f, .release = 0.03f});
    Add(s, {.wave = Wave::Square, .start = at, .duration = 0.18f, .frequency = 494, .level = 0.3f, .release = 0.03f});
  }
  LowPass(s, 2200);
  Normalize(s, 0.8f);
  return s;
}

std::vector<float> CarHit() {
  std::vector<float> s;  // a crunch over a heavy thud
  Add(s, {.duration = 0.35f, .frequency = 110, .glideTo = 40, .level = 1.0f, .attack = 0.001f, .decay = 0.12f});
  Add(s, {.wave = Wave::Noise, .duration = 0.3f, .level = 0.7f, .attack = 0.001f, .decay = 0.07f, .seed = 77});
  LowPass(s, 3500);
  Normalize(s, 0.95f);
  return s;
}

// Rings start every 0.3 s but last 0.5 s, so each is still sounding when the next is struck. The
// upper partial, about 2.7 times the main tone, dies away sooner (decay 0.06 against 0.15),
// leaving the plain tone to ring on.
std::vector<float> TrainBell() {
  std::vector<float> s;  // a crossing bell: a struck tone with an inharmonic partial, three rings
  for (int i = 0; i < 3; ++i) {
    const float at = 0.3f * static_cast<float>(i);
    Add(s, {.start = at, .duration = 0.5f, .frequency = 880, .level = 0.5f, .attack = 0.001f, .decay = 0.15f});
    Add(s, {.start = at, .duration = 0.5f, .frequency = 2380, .level = 0.2f, .attack = 0.001f, .decay = 0.06f});
  }
  Normalize(s, 0.8f);
  return s;
}

// Notes start one step apart and last two, so neighbours overlap. With a step of 0.05, the four
// pickup notes start at 0, 0.05, 0.10 and 0.15 s.
std::vector<float> Arpeggio(std::initializer_list<float> semitones, float step, Wave wave, float decay) {
  std::vector<float> s;
  float at = 0.0f;
  for (float st : semitones) {
    Add(s, {.wave = wave,
            .start = at,
            .duration = step * 2.0f,
            .frequency = engine::synth::Semitone(st),
            .level = 0.5f,
            .decay = decay});
    at += step;
  }
  LowPass(s, 7000);
  Normalize(s, 0.8f);
  return s;
}

// The release scales with the length, 0.2 s for a 0.5 s sweep. The noise callers pass equal start
// and end pitches, so their character comes from the cutoff, the length and the seed.
std::vector<float> Sweep(Wave wave, float seconds, float from, float to, float cutoff, std::uint32_t seed) {
  std::vector<float> s;
  Add(s, {.wave = wave,
          .duration = seconds,
          .frequency = from,
          .glideTo = to,
          .level = 0.8f,
          .attack = 0.02f,
          .release = seconds * 0.4f,
          .vibratoHz = 9,
          .vibratoDepth = 0.02f,
          .seed = seed});
  LowPass(s, cutoff);
  Normalize(s, 0.8f);
  return s;
}

// The decay is 0.6 of the length (0.021 s for the 0.035 s click), while the release stays at 8 ms
// however long the blip is.
std::vector<float> Blip(float hz, float glideTo, float seconds) {
  std::vector<float> s;
  Add(s, {.wave = Wave::Triangle,
          .duration = seconds,
          .frequency = hz,
          .glideTo = glideTo,
          .level = 0.8f,
          .attack = 0.001f,
          .decay = seconds * 0.6f,
          .release = 0.008f});
  Normalize(s, 0.8f);
  return s;
}

}  // namespace

// Appends without looking for names already present, so a second call on the same bank would add
// every sound again.
void AddEffectSounds(engine::SoundBankDefinition& bank) {
  // Semitones from A4: C5 3, E5 7, G5 10, C6 15.
  bank.sounds.push_back({"hop", Hop()});
  bank.sounds.push_back({"land", Land()});
  bank.sounds.push_back({"splash", Splash()});
  bank.sounds.push_back({"bump", Bump()});
  bank.sounds.push_back({"flattened", Flattened()});
  bank.sounds.push_back({"sunk", Sunk()});
  bank.sounds.push_back({"burnt", Burnt()});
  bank.sounds.push_back({"fell", Fell()});
  bank.sounds.push_back({"car_engine", CarEngine()});
  bank.sounds.push_back({"car_pass", Sweep(Wave::Noise, 0.7f, 200, 200, 900, 61)});
  bank.sounds.push_back({"car_horn", CarHorn()});
  bank.sounds.push_back({"car_hit", CarHit()});
  bank.sounds.push_back({"train_bell", TrainBell()});
  bank.sounds.push_back({"pickup", Arpeggio({3, 7, 10, 15}, 0.05f, Wave::Square, 0.06f)});
  // The same C major chord running downwards from C7 (27) to G5 (10); the decay is longer than
  // each 0.12 s note, so the notes blur together.
  bank.sounds.push_back({"freeze", Arpeggio({27, 22, 19, 15, 10}, 0.06f, Wave::Sine, 0.25f)});
  bank.sounds.push_back({"ink", Sweep(Wave::Noise, 0.45f, 200, 200, 700, 31)});
  bank.sounds.push_back({"slow_motion", Sweep(Wave::Saw, 0.8f, 600, 150, 1500, 1)});
  bank.sounds.push_back({"swap", Sweep(Wave::Noise, 0.4f, 200, 200, 4000, 47)});
  bank.sounds.push_back({"teleport", Sweep(Wave::Triangle, 0.5f, 250, 1600, 6000, 1)});
  bank.sounds.push_back({"click", Blip(1200, 0, 0.035f)});
  bank.sounds.push_back({"back", Blip(900, 500, 0.07f)});
  bank.sounds.push_back({"play", Arpeggio({3, 10, 15}, 0.06f, Wave::Triangle, 0.1f)});
  bank.sounds.push_back({"new_best", Arpeggio({3, 7, 10, 15, 19, 22}, 0.08f, Wave::Triangle, 0.18f)});
  bank.sounds.push_back({"achievement", Arpeggio({10, 15, 22}, 0.07f, Wave::Sine, 0.2f)});
  bank.sounds.push_back({"hold", Blip(400, 900, 0.3f)});
  bank.sounds.push_back({"release", Blip(700, 350, 0.08f)});
}

}  // namespace content
