// A seeded run on the virtual clock repeats exactly.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// Wanders at random, reseeding from the local clock now and then as the lanes do.
class Wanderer : public Component {
 protected:
  void Update() override {
    if (Time::FrameCount() % 37 == 0) Random::InitState(Time::LocalMillisecond());
    GetTransform().Translate(Vec3(Random::Range(-1.0f, 1.0f), 0, Random::Range(0, 3)) * Time::DeltaTime());
  }
  void BeforeFirstFrame() override { StartRoutine(Pulse()); }
  Routine Pulse() {
    for (;;) {
      co_await WaitSeconds(Random::Range(0.05f, 0.5f));
      GetTransform().SetLocalScale(Vec3(Random::Value() + 0.5f));
    }
  }
};

std::uint64_t RunAndHash(std::uint32_t seed) {
  testing_support::TempDir dir;
  WorldOptions o;
  o.dataDir = dir.Path();
  o.seed = seed;
  o.echoLog = false;
  World world(o);
  for (int i = 0; i < 20; ++i) world.CreateObject("w").AddComponent<Wanderer>();
  world.RunFrames(600);
  std::uint64_t h = 1469598103934665603ull;  // FNV-1a over every position and scale
  for (Transform* t : world.Roots()) {
    const Vec3 v[2] = {t->Position(), t->LocalScale()};
    unsigned char bytes[sizeof v];
    std::memcpy(bytes, v, sizeof v);
    for (unsigned char b : bytes) h = (h ^ b) * 1099511628211ull;
  }
  return h;
}

TEST(DeterminismTest, TheSameSeedGivesTheSameWorld) {
  EXPECT_EQ(RunAndHash(5), RunAndHash(5));
  EXPECT_NE(RunAndHash(5), RunAndHash(6));
}

}  // namespace
