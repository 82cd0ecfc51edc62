// The voice pool and the bus sum; see Mixer.h.
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/audio/SoundBankDefinition.h"

namespace engine {

namespace {

// The limiter's gain moves this share of the way to where it is wanted each
// frame: down within a few milliseconds of a peak (the knee takes what comes
// over meanwhile), back up over about a tenth of a second.
constexpr float kLimiterAttack = 1.0f / (0.002f * kAudioSampleRate);
constexpr float kLimiterRelease = 1.0f / (0.1f * kAudioSampleRate);

// Above the threshold, a smooth curve that meets the line there with the same
// slope and approaches the ceiling without ever reaching it.
float SoftKnee(float s) {
  const float magnitude = std::fabs(s);
  if (magnitude <= Mixer::kLimitThreshold) return s;
  constexpr float room = Mixer::kLimitCeiling - Mixer::kLimitThreshold;
  const float over = room * std::tanh((magnitude - Mixer::kLimitThreshold) / room);
  return std::copysign(std::min(Mixer::kLimitThreshold + over, Mixer::kLimitCeiling * 0.999f), s);
}

}  // namespace

void PanGains(float pan, float& left, float& right) {
  const float p = std::clamp(pan, -1.0f, 1.0f);
  const float angle = (p + 1.0f) * 0.25f * 3.14159265f;
  left = std::min(1.0f, std::cos(angle) * 1.41421356f);
  right = std::min(1.0f, std::sin(angle) * 1.41421356f);
}

void Mixer::ApplyCommands() {
  MixerCommand c;
  while (commands_.Pop(c)) {
    if (c.type == MixerCommand::Type::SetBusVolume) {
      busTarget_[static_cast<int>(c.bus)] = std::max(0.0f, c.gain);
      continue;
    }
    if (c.voice >= kVoices) continue;
    if (c.type == MixerCommand::Type::Start) {
      Start(c);
      continue;
    }
    Voice& v = voices_[c.voice];
    if (!v.active || v.serial != c.serial) continue;  // it ended already
    if (c.type == MixerCommand::Type::Stop) {
      Stop(v, c.fadeSeconds);
      if (v.envelope <= 0.0f) Finish(c.voice);
    } else {
      PanGains(c.pan, v.targetL, v.targetR);
      v.targetL *= c.gain;
      v.targetR *= c.gain;
    }
  }
}

void Mixer::Start(const MixerCommand& c) {
  Voice& v = voices_[c.voice];
  double position = 0.0;
  if (c.syncWith >= 0 && c.syncWith < kVoices && voices_[c.syncWith].active && c.length > 0) {
    position = std::fmod(voices_[c.syncWith].position, static_cast<double>(c.length));
  }
  v = Voice{};
  v.active = c.samples != nullptr && c.length > 0;
  v.serial = c.serial;
  activeVoices_ &= ~(std::uint64_t{1} << c.voice);
  if (!v.active) {
    ends_.Push({c.voice, c.serial});
    return;
  }
  activeVoices_ |= std::uint64_t{1} << c.voice;
  v.loop = c.loop;
  v.bus = c.bus;
  v.samples = c.samples;
  v.length = c.length;
  v.position = position;
  v.rate = c.rate > 0.0f ? c.rate : 1.0f;
  PanGains(c.pan, v.targetL, v.targetR);
  v.targetL *= c.gain;
  v.targetR *= c.gain;
  v.gainL = v.targetL;
  v.gainR = v.targetR;
  if (c.fadeSeconds > 0.0f) {
    v.envelope = 0.0f;
    v.envelopeStep = 1.0f / (c.fadeSeconds * kAudioSampleRate);
  }
}

void Mixer::Stop(Voice& v, float fadeSeconds) {
  v.stopping = true;
  if (fadeSeconds <= 0.0f) {
    v.envelope = 0.0f;
    return;
  }
  v.envelopeStep = -v.envelope / (fadeSeconds * kAudioSampleRate);
  if (v.envelopeStep == 0.0f) v.envelope = 0.0f;
}

void Mixer::Finish(int index) {
  Voice& v = voices_[index];
  v.active = false;
  activeVoices_ &= ~(std::uint64_t{1} << index);
  ends_.Push({static_cast<std::uint16_t>(index), v.serial});
}

void Mixer::MixVoice(int index, float* bus, int frames) {
  Voice& v = voices_[index];
  // Locals, not the voice's fields: writes to `bus` could otherwise alias them.
  const float* samples = v.samples;
  const std::uint32_t count = v.length;
  const double length = count;
  const double rate = v.rate;
  const bool loop = v.loop;
  double position = v.position;
  float envelope = v.envelope, envelopeStep = v.envelopeStep;
  float gainL = v.gainL, gainR = v.gainR;
  const float dl = (v.targetL - gainL) / static_cast<float>(frames);
  const float dr = (v.targetR - gainR) / static_cast<float>(frames);
  bool ended = false;
  for (int i = 0; i < frames; ++i) {
    const auto at = static_cast<std::uint32_t>(position);
    const float frac = static_cast<float>(position - at);
    const float s0 = samples[at];
    const float s1 = at + 1 < count ? samples[at + 1] : (loop ? samples[0] : 0.0f);
    const float s = (s0 + (s1 - s0) * frac) * envelope;
    gainL += dl;
    gainR += dr;
    bus[2 * i] += s * gainL;
    bus[2 * i + 1] += s * gainR;

    if (envelopeStep != 0.0f) {
      envelope += envelopeStep;
      if (envelope >= 1.0f || envelope <= 0.0f) {
        envelope = std::clamp(envelope, 0.0f, 1.0f);
        envelopeStep = 0.0f;
        if (envelope <= 0.0f && v.stopping) {
          ended = true;
          break;
        }
      }
    }
    position += rate;
    if (position >= length) {
      if (!loop) {
        ended = true;
        break;
      }
      position -= length;
    }
  }
  v.position = position;
  v.envelope = envelope;
  v.envelopeStep = envelopeStep;
  v.gainL = v.targetL;
  v.gainR = v.targetR;
  if (ended) Finish(index);
}

void Mixer::Limit(float& left, float& right) {
  const float peak = std::max(std::fabs(left), std::fabs(right));
  // Down to what holds this peak at the threshold, slowly back to 1.
  const float wanted = peak > kLimitThreshold ? kLimitThreshold / peak : 1.0f;
  limiterGain_ += (wanted - limiterGain_) * (wanted < limiterGain_ ? kLimiterAttack : kLimiterRelease);
  left = SoftKnee(left * limiterGain_);
  right = SoftKnee(right * limiterGain_);
}

void Mixer::Mix(float* out, int frames) {
  while (frames > 0) {
    const int n = std::min(frames, kBlock);
    ApplyCommands();
    std::fill_n(&busBuffer_[0][0], 2 * kBlock * 2, 0.0f);
    for (std::uint64_t left = activeVoices_; left != 0; left &= left - 1) {
      const int i = std::countr_zero(left);
      MixVoice(i, busBuffer_[static_cast<int>(voices_[i].bus)], n);
    }
    // The buses' volumes glide to their targets over the block.
    const float m0 = busVolume_[0], e0 = busVolume_[1];
    const float dm = (busTarget_[0] - m0) / static_cast<float>(n);
    const float de = (busTarget_[1] - e0) / static_cast<float>(n);
    for (int i = 0; i < n; ++i) {
      const float gm = m0 + dm * static_cast<float>(i + 1);
      const float ge = e0 + de * static_cast<float>(i + 1);
      for (int ch = 0; ch < 2; ++ch) {
        out[2 * i + ch] = (busBuffer_[0][2 * i + ch] * gm + busBuffer_[1][2 * i + ch] * ge) * kHeadroom;
      }
      Limit(out[2 * i], out[2 * i + 1]);
    }
    busVolume_[0] = busTarget_[0];
    busVolume_[1] = busTarget_[1];
    out += 2 * n;
    frames -= n;
  }
}

// The same steps as the blocks of Mix take, voice by voice instead of block by
// block: the thread that advances is the one that sends, so every command is in
// before the first block and no later block would find one. A voice moves on a
// block at a time (its position and fade rounded as Mix's blocks round them);
// its end is reported as the blocks would meet it: by block, then by slot.
void Mixer::Advance(int frames) {
  if (frames <= 0) return;
  ApplyCommands();
  const int blocks = (frames + kBlock - 1) / kBlock;
  const int lastBlock = frames - (blocks - 1) * kBlock;
  int endBlock[kVoices];
  std::uint64_t ended = 0;
  for (std::uint64_t left = activeVoices_; left != 0; left &= left - 1) {
    const int i = std::countr_zero(left);
    Voice& v = voices_[i];
    v.gainL = v.targetL;
    v.gainR = v.targetR;
    const double length = v.length;
    const double fullStep = static_cast<double>(v.rate) * kBlock, lastStep = static_cast<double>(v.rate) * lastBlock;
    const float envelopeStep = v.envelopeStep;
    // A step of 0 leaves the envelope (always within 0..1) exactly as it is.
    const bool fading = envelopeStep != 0.0f;
    const bool loop = v.loop, stopping = v.stopping;
    double position = v.position;
    float envelope = v.envelope;
    for (int b = 0; b < blocks; ++b) {
      const bool last = b + 1 == blocks;
      if (fading) envelope = std::clamp(envelope + envelopeStep * static_cast<float>(last ? lastBlock : kBlock), 0.0f, 1.0f);
      position += last ? lastStep : fullStep;
      bool ends = stopping && envelope <= 0.0f;
      if (position >= length) {
        if (loop) {
          position = std::fmod(position, length);
        } else {
          ends = true;
        }
      }
      if (ends) {
        endBlock[i] = b;
        ended |= std::uint64_t{1} << i;
        break;
      }
    }
    v.position = position;
    v.envelope = envelope;
  }
  while (ended != 0) {
    int first = std::countr_zero(ended);
    for (std::uint64_t left = ended; left != 0; left &= left - 1) {
      const int i = std::countr_zero(left);
      if (endBlock[i] < endBlock[first]) first = i;
    }
    Finish(first);
    ended &= ~(std::uint64_t{1} << first);
  }
  busVolume_[0] = busTarget_[0];
  busVolume_[1] = busTarget_[1];
}

}  // namespace engine
