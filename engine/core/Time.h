#pragma once
// Game time and real time. Game time advances by the real frame time times the
// global time scale; a scale of 0 pauses it. The local clock's millisecond comes
// from the same clock as the frame time, so a virtual-clock run repeats exactly.
#include <cstdint>

namespace engine {

struct TimeState {
  double gameTime = 0.0;   // seconds of game time since start
  double realTime = 0.0;   // seconds of real time since start
  float deltaTime = 0.0f;  // this frame's game time
  float unscaledDeltaTime = 0.0f;
  double realDeltaTime = 0.0;  // this frame's real time exactly as the frame was given it (a replay keeps it)
  float timeScale = 1.0f;
  float fixedDeltaTime = 0.02f;          // one physics step of game time
  float maximumDeltaTime = 1.0f / 3.0f;  // a longer frame is clamped to this
  int maxStepsPerFrame = 16;
  std::uint64_t frameCount = 0;
  double fixedAccumulator = 0.0;
  bool inFixedStep = false;
  std::int64_t clockEpochMs = 0;  // the local clock's reading at real time 0
};

// Facade over the current world's clocks.
struct Time {
  static float DeltaTime();  // the fixed step inside physics steps
  static float UnscaledDeltaTime();
  static double Now();      // game time
  static double RealNow();  // real time since start
  static float Scale();
  static void SetScale(float scale);  // negative values are taken as 0
  static float FixedDeltaTime();
  static std::uint64_t FrameCount();
  static int LocalMillisecond();  // 0..999 of the local clock
};

}  // namespace engine
