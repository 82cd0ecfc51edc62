/*
 * Reads and sets the clocks of whichever world is current at each call.
 */
#include "engine/core/Time.h"

#include <cmath>

#include "engine/core/World.h"

namespace engine {

static TimeState& T() { return World::Current().time; }

float Time::DeltaTime() { return T().inFixedStep ? T().fixedDeltaTime : T().deltaTime; }
float Time::UnscaledDeltaTime() { return T().unscaledDeltaTime; }
double Time::Now() { return T().gameTime; }
double Time::RealNow() { return T().realTime; }
float Time::Scale() { return T().timeScale; }
// NaN fails the comparison too, so it also becomes 0.
void Time::SetScale(float scale) { T().timeScale = scale > 0.0f ? scale : 0.0f; }
float Time::FixedDeltaTime() { return T().fixedDeltaTime; }
std::uint64_t Time::FrameCount() { return T().frameCount; }
int Time::LocalMillisecond() {
  const auto ms = T().clockEpochMs + static_cast<std::int64_t>(std::floor(T().realTime * 1000.0));
  // A remainder keeps its sign in C++, so negative ms is lifted: -1 gives -1 + 1000 = 999.
  return static_cast<int>(((ms % 1000) + 1000) % 1000);
}

}  // namespace engine
