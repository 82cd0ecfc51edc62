#pragma once
// The world's one random generator (xorshift128), the same on every standard
// library. Integer ranges exclude the maximum, float ranges include both ends;
// reseeding replaces the whole state.
#include <cstdint>

namespace engine {

class RandomGenerator {
 public:
  explicit RandomGenerator(std::uint32_t seed = 0) { InitState(seed); }
  void InitState(std::uint32_t seed);
  std::uint32_t NextUInt();
  float Value();                      // 0..1, both included
  int Range(int min, int max);        // [min, max); min when max == min
  float Range(float min, float max);  // [min, max]

 private:
  std::uint32_t s_[4];
};

// Facade over the current world's generator.
struct Random {
  static void InitState(std::int32_t seed);
  static float Value();
  static int Range(int min, int max);
  static float Range(float min, float max);
};

}  // namespace engine
