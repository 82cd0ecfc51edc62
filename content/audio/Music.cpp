// The music: loops at 120 beats a minute over C - Am - F - G. The four
// gameplay layers are one arrangement with parts added as the layers climb
// (pad and bass; then kick and hats; then an arpeggio; then snare and a
// lead), all of one length, so a change of layer keeps the beat. The menu is a
// gentle take on the same chords; the game-over loop is slow and minor.
#include <algorithm>
#include <array>

#include "content/audio/GameAudio.h"
#include "engine/audio/Synth.h"

namespace content {
namespace {

using engine::synth::Add;
using engine::synth::LowPass;
using engine::synth::Wave;

// 60 seconds / 120 beats = 0.5.
constexpr float kBeat = 0.5f;  // seconds
constexpr int kBars = 4;
// 4 bars * 4 beats * 0.5 s = 8 seconds, the length to which Wrap brings every loop.
constexpr float kLoop = kBars * 4 * kBeat;

// Takes a MIDI note number and gives a frequency. Note 69 is the A above middle C, the reference
// pitch, so middle C (60) is passed on as -9 semitones.
float Midi(int note) { return engine::synth::Semitone(static_cast<float>(note - 69)); }

// Both fields hold MIDI note numbers. Arpeggio and Bells index the three tones directly, so a
// chord of another size needs their patterns changed too.
struct Chord {
  int bass;
  std::array<int, 3> tones;
};
// C, Am, F, G.
constexpr std::array<Chord, kBars> kChords = {
    {{36, {60, 64, 67}}, {33, {57, 60, 64}}, {29, {53, 57, 60}}, {31, {55, 59, 62}}}};
// Am, F, Dm, E: the game-over loop.
constexpr std::array<Chord, kBars> kSadChords = {
    {{33, {57, 60, 64}}, {29, {53, 57, 60}}, {38, {57, 62, 65}}, {28, {56, 59, 64}}}};

using Part = std::vector<float>;

// Grows the target to fit and leaves its tail alone when the part is shorter. An empty target thus
// becomes a scaled copy of its first part.
void Mixed(Part& into, const Part& part, float gain) {
  if (into.size() < part.size()) into.resize(part.size(), 0.0f);
  for (std::size_t i = 0; i < part.size(); ++i) into[i] += part[i] * gain;
}

// Anything that rings past the loop's end comes back in at its start.
void Wrap(Part& p) {
  const auto n = static_cast<std::size_t>(kLoop * engine::kAudioSampleRate);
  // A bell struck at 7.5 s for 1.2 s ends at 8.7 s, so its last 0.7 s is added to the start. This
  // folds once: a tail must stay shorter than one loop, or its samples beyond 16 s would land on
  // places already passed and be cut off below.
  for (std::size_t i = n; i < p.size(); ++i) p[i - n] += p[i];
  // Gives every loop exactly the same number of samples, which switching layers on the beat
  // depends on.
  p.resize(n, 0.0f);
}

Part Pad(const std::array<Chord, kBars>& chords, Wave wave) {
  Part p = engine::synth::Silence(kLoop);
  for (int bar = 0; bar < kBars; ++bar) {
    for (int tone : chords[bar].tones) {
      Add(p, {.wave = wave,
              .start = bar * 4 * kBeat,
              .duration = 4 * kBeat,
              .frequency = Midi(tone),
              .level = 0.16f,
              .attack = 0.25f,
              .release = 0.3f,
              .vibratoHz = 5,
              .vibratoDepth = 0.003f});
    }
  }
  // Filtered once over the summed chords, not note by note.
  LowPass(p, 1800, true);
  return p;
}

Part Bass() {
  Part p = engine::synth::Silence(kLoop);
  for (int bar = 0; bar < kBars; ++bar) {
    for (int beat : {0, 2, 3}) {
      // The note on beat 3 gets one beat instead of two, so it ends inside its bar: 1.5 s + 0.45 s
      // = 1.95 s of 2 s.
      const float length = beat == 3 ? kBeat : 2 * kBeat;
      Add(p, {.wave = Wave::Triangle,
              .start = (bar * 4 + beat) * kBeat,
              .duration = length * 0.9f,
              .frequency = Midi(kChords[bar].bass),
              .level = 0.55f,
              .attack = 0.01f,
              .decay = 0.6f,
              .release = 0.05f});
    }
  }
  return p;
}

Part Drums(bool busy) {
  Part p = engine::synth::Silence(kLoop);
  for (int beat = 0; beat < kBars * 4; ++beat) {
    const float at = beat * kBeat;
    Add(p, {.start = at,
            .duration = 0.22f,
            .frequency = 130,
            .glideTo = 42,
            .level = 0.9f,
            .attack = 0.002f,
            .decay = 0.08f});
    // Busy places four hats a beat, at 0, 0.125, 0.25 and 0.375 s. Otherwise h starts at 1 of 2,
    // which leaves a single hat at 0.25 s, between the kicks.
    const int hats = busy ? 4 : 2;
    for (int h = busy ? 0 : 1; h < hats; h += 1) {
      // The seed differs for each hat of a pass, from 1 to at most 64, and the snares start at
      // 901, so no two noise bursts share one. Being fixed, the seeds also keep the bank
      // deterministic.
      Add(p, {.wave = Wave::Noise,
              .start = at + h * kBeat / hats,
              .duration = 0.04f,
              .level = 0.12f,
              .attack = 0.001f,
              .decay = 0.015f,
              .seed = static_cast<std::uint32_t>(beat * 4 + h + 1)});
    }
    // Beats count from 0, so the odd ones are the second and fourth of a bar. The snare is this
    // noise burst plus a short 190 Hz body.
    if (busy && beat % 2 == 1) {
      Add(p, {.wave = Wave::Noise,
              .start = at,
              .duration = 0.18f,
              .level = 0.35f,
              .attack = 0.001f,
              .decay = 0.06f,
              .seed = static_cast<std::uint32_t>(900 + beat)});
      Add(p, {.wave = Wave::Triangle,
              .start = at,
              .duration = 0.1f,
              .frequency = 190,
              .level = 0.3f,
              .attack = 0.001f,
              .decay = 0.04f});
    }
  }
  return p;
}

Part Arpeggio(const std::array<Chord, kBars>& chords, int perBeat, Wave wave, float level) {
  Part p = engine::synth::Silence(kLoop);
  constexpr std::array<int, 4> kPattern = {0, 1, 2, 1};
  const float step = kBeat / static_cast<float>(perBeat);
  for (int bar = 0; bar < kBars; ++bar) {
    for (int i = 0; i < 4 * perBeat; ++i) {
      // An octave above the pad. Over the C chord the pattern gives 72, 76, 79, 76, and it starts
      // afresh in each bar because 4 * perBeat is a multiple of 4.
      const int tone = chords[bar].tones[kPattern[i % 4]] + 12;
      Add(p, {.wave = wave,
              .start = bar * 4 * kBeat + i * step,
              .duration = step * 1.6f,
              .frequency = Midi(tone),
              .level = level,
              .attack = 0.003f,
              .decay = step,
              .release = 0.02f});
    }
  }
  LowPass(p, 3500, true);
  return p;
}

Part Lead() {
  // One phrase over the four bars, in beats: (note, start, length).
  struct N {
    int note;
    float start, length;
  };
  // The lengths fill the loop's 16 beats without a gap: the last note starts at 14 and lasts 2.
  // Keep that sum when editing the phrase.
  constexpr N kPhrase[] = {{72, 0, 1.5f}, {74, 1.5f, 0.5f}, {76, 2, 2},  {72, 4, 1},  {69, 5, 1},  {72, 6, 2},
                           {69, 8, 1.5f}, {67, 9.5f, 0.5f}, {65, 10, 2}, {67, 12, 1}, {71, 13, 1}, {74, 14, 2}};
  Part p = engine::synth::Silence(kLoop);
  for (const N& n : kPhrase) {
    Add(p, {.wave = Wave::Saw,
            .start = n.start * kBeat,
            .duration = n.length * kBeat * 0.95f,
            .frequency = Midi(n.note),
            .level = 0.22f,
            .attack = 0.02f,
            .release = 0.06f,
            .vibratoHz = 5.5f,
            .vibratoDepth = 0.006f});
  }
  LowPass(p, 2600, true);
  return p;
}

Part Bells(const std::array<Chord, kBars>& chords, float stepBeats, float level) {
  Part p = engine::synth::Silence(kLoop);
  int i = 0;
  // stepBeats must be above zero or the loop would not end. The counter i runs on across bars, so
  // with a step of 1 the second bar begins on its middle tone (4 % 3 = 1).
  for (float beat = 0; beat < kBars * 4; beat += stepBeats, ++i) {
    const Chord& c = chords[static_cast<std::size_t>(beat / 4)];
    const int tone = c.tones[static_cast<std::size_t>(i % 3)] + 12;
    Add(p, {.start = beat * kBeat,
            .duration = 1.2f,
            .frequency = Midi(tone),
            .level = level,
            .attack = 0.002f,
            .decay = 0.35f});
    // A quieter, faster-fading overtone at three times the pitch gives the strike its ring.
    Add(p, {.start = beat * kBeat,
            .duration = 0.6f,
            .frequency = Midi(tone) * 3.0f,
            .level = level * 0.2f,
            .attack = 0.002f,
            .decay = 0.1f});
  }
  return p;
}

// Brings the loudest sample of all `loops` to `peak`, keeping their balance.
void Level(std::initializer_list<Part*> loops, float peak) {
  float top = 0.0f;
  for (const Part* p : loops) {
    for (float x : *p) top = std::max(top, std::abs(x));
  }
  // Silent loops have no peak to scale by; going on would divide by zero.
  if (top <= 0.0f) return;
  for (Part* p : loops) {
    for (float& x : *p) x *= peak / top;
  }
}

}  // namespace

void AddMusic(engine::SoundBankDefinition& bank) {
  Part pad = Pad(kChords, Wave::Triangle), bass = Bass();
  Part layer1;
  Mixed(layer1, pad, 1.0f);
  Mixed(layer1, bass, 1.0f);
  // Layers are copied while still unwrapped and unscaled, so parts mixed in later keep their
  // intended balance with the earlier ones.
  Part layer2 = layer1;
  Mixed(layer2, Drums(false), 1.0f);
  Part layer3 = layer2;
  Mixed(layer3, Arpeggio(kChords, 2, Wave::Square, 0.12f), 1.0f);
  // Starts from layer2, not layer3, so the arpeggio at four notes a beat replaces the one at two
  // instead of doubling it. The plain drums are already in, and the busy ones go on top at 0.6.
  Part layer4 = layer2;
  Mixed(layer4, Arpeggio(kChords, 4, Wave::Square, 0.1f), 1.0f);
  Mixed(layer4, Drums(true), 0.6f);
  Mixed(layer4, Lead(), 1.0f);
  for (Part* p : {&layer1, &layer2, &layer3, &layer4}) Wrap(*p);
  // Comes after Wrap, because folding tails in can raise the peak. One shared factor keeps the
  // layers' relative loudness; levelled one by one, each would peak at 0.85.
  Level({&layer1, &layer2, &layer3, &layer4}, 0.85f);

  Part menu;
  Mixed(menu, Pad(kChords, Wave::Sine), 1.2f);
  Mixed(menu, Bells(kChords, 1.0f, 0.22f), 1.0f);
  Wrap(menu);
  Part gameOver;
  Mixed(gameOver, Pad(kSadChords, Wave::Sine), 1.0f);
  Mixed(gameOver, Bells(kSadChords, 2.0f, 0.2f), 1.0f);
  Wrap(gameOver);
  Level({&menu, &gameOver}, 0.55f);

  // The moves empty the parts, so nothing may read them after this point. The names are those
  // listed in the music event's cases in BuildMainBank.
  bank.sounds.push_back({"music_menu", std::move(menu)});
  bank.sounds.push_back({"music_gameover", std::move(gameOver)});
  bank.sounds.push_back({"music_layer1", std::move(layer1)});
  bank.sounds.push_back({"music_layer2", std::move(layer2)});
  bank.sounds.push_back({"music_layer3", std::move(layer3)});
  bank.sounds.push_back({"music_layer4", std::move(layer4)});
}

}  // namespace content
