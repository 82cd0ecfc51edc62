/*
 * Turns a four-word state into integers and floats; equal seeds followed by equal calls give equal
 * results.
 */
#include "engine/core/Random.h"

#include "engine/core/World.h"

namespace engine {

void RandomGenerator::InitState(std::uint32_t seed) {
  s_[0] = seed;
  // The + 1 keeps the state from being all zeros, which would yield zeros forever: seed 0 gives 0,
  // 1, 1812433254 and so on.
  s_[1] = s_[0] * 1812433253u + 1u;
  s_[2] = s_[1] * 1812433253u + 1u;
  s_[3] = s_[2] * 1812433253u + 1u;
}

std::uint32_t RandomGenerator::NextUInt() {
  std::uint32_t t = s_[0];
  t ^= t << 11;
  t ^= t >> 8;
  s_[0] = s_[1];
  s_[1] = s_[2];
  s_[2] = s_[3];
  s_[3] = s_[3] ^ (s_[3] >> 19) ^ t;
  return s_[3];
}

// 23 bits fit a float exactly; all ones is 8388607, giving exactly 1.
float RandomGenerator::Value() { return static_cast<float>(NextUInt() & 0x7FFFFFu) / 8388607.0f; }

int RandomGenerator::Range(int min, int max) {
  // Avoids a modulo by zero and uses up no draw.
  if (max == min) return min;
  if (max > min) {
    // 64 bits, as the span can exceed an int. Range(3, 7) with draw 10: 3 + 10 % 4 = 5.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(min + static_cast<std::int64_t>(NextUInt() % span));
  }
  // A reversed range draws from (max, min], mirroring the forward case.
  const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(min) - max);
  return static_cast<int>(min - static_cast<std::int64_t>(NextUInt() % span));
}

float RandomGenerator::Range(float min, float max) { return min + (max - min) * Value(); }

void Random::InitState(std::int32_t seed) { World::Current().random.InitState(static_cast<std::uint32_t>(seed)); }
float Random::Value() { return World::Current().random.Value(); }
int Random::Range(int min, int max) { return World::Current().random.Range(min, max); }
float Random::Range(float min, float max) { return World::Current().random.Range(min, max); }

}  // namespace engine
