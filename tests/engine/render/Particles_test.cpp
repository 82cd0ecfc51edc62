// Particle systems: the emission switch, the pool, deterministic simulation.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/Render.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::WorldTest;

namespace {

class ParticlesTest : public WorldTest {
 protected:
  ParticleSystem& MakeSystem() {
    SceneObject& o = World().CreateObject("Trail");
    auto& p = o.AddComponent<ParticleSystem>();
    // At 30 a second living 0.5 s each, about 15 are alive at once, far below the cap of 1000
    // unless a test lowers it.
    p.emission.rateOverTime = 30.0f;
    p.startLifetime = 0.5f;
    p.startSpeed = 2.0f;
    p.maxParticles = 1000;
    o.AddComponent<ParticleSystemRenderer>();
    return p;
  }
};

TEST_F(ParticlesTest, EmissionSwitchStartsAndStopsTheFlow) {
  ParticleSystem& p = MakeSystem();
  p.emission.enabled = false;
  World().RunFrames(30);
  EXPECT_EQ(p.ParticleCount(), 0);

  p.emission.enabled = true;
  World().RunFrames(12);  // 0.2 s at 30 a second: 6 particles, none old enough to die
  EXPECT_EQ(p.ParticleCount(), 6);
  World().RunFrames(60);  // steady state: about rate x lifetime alive
  EXPECT_NEAR(p.ParticleCount(), 15, 1);

  p.emission.enabled = false;  // those alive live out their lifetime
  World().RunFrames(1);
  EXPECT_GT(p.ParticleCount(), 0);
  // With the frame above, 32 frames or about 0.53 s: just past the 0.5 s lifetime of the last
  // particle emitted.
  World().RunFrames(31);
  EXPECT_EQ(p.ParticleCount(), 0);
  // Switching emission off does not stop the system, even with no particles left.
  EXPECT_TRUE(p.IsPlaying());
}

TEST_F(ParticlesTest, PoolCapsTheCountAndGameTimeDrivesIt) {
  ParticleSystem& p = MakeSystem();
  // Uncapped, a second would leave about 15 alive.
  p.maxParticles = 4;
  World().RunFrames(60);
  EXPECT_EQ(p.ParticleCount(), 4);
  p.Clear();
  // Frames now add no game time, so the cleared pool stays empty though emission is still on.
  World().time.timeScale = 0.0f;
  World().RunFrames(30);
  EXPECT_EQ(p.ParticleCount(), 0);
}

TEST_F(ParticlesTest, SimulationRepeatsExactlyAndLeavesTheGameRandomAlone) {
  auto run = [&](std::vector<Vec3>& out) {
    ParticleSystem& p = MakeSystem();
    p.spreadDegrees = 40.0f;
    p.shapeRadius = 0.3f;
    World().RunFrames(20);
    for (const Particle& particle : p.Particles()) out.push_back(particle.position);
    // The positions are copied out first, as the system goes with its object.
    World().Destroy(p.Object());
    World().RunFrames(1);
  };
  World().random.InitState(7);
  // A separate generator with the same seed: one draw by the simulation from the game's would
  // shift the value compared below.
  const float expected = RandomGenerator(7).Value();
  std::vector<Vec3> first, second;
  run(first);
  EXPECT_FLOAT_EQ(World().random.Value(), expected);
  run(second);
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first, second);
  EXPECT_NE(first.front(), first.back());  // spread, not all in one spot
}

}  // namespace
