// Interpolated bodies: shown between their last two steps' poses, read at the
// last step's pose, and snapped where they are put.
#include <gmock/gmock.h>

#include <vector>

#include "tests/engine/physics/PhysicsScene.h"

using namespace physics_test;

namespace {

class InterpolationTest : public PhysicsTest {
 protected:
  // A body flying along z at a steady speed, with no gravity and nothing to meet.
  SceneObject& Flyer(Vec3 at, RigidBodyInterpolation interpolation) {
    SceneObject& o = Character(at);
    Body(o).SetUseGravity(false);
    Body(o).SetInterpolation(interpolation);
    Body(o).SetVelocity({0, 0, 3});
    return o;
  }
  // The share of a step gathered since the last one.
  double Share() { return World().time.fixedAccumulator / World().time.fixedDeltaTime; }
};

TEST_F(InterpolationTest, BetweenStepsTheTransformLiesBetweenTheLastTwoStepPoses) {
  SceneObject& smooth = Flyer({0, 5, 0}, RigidBodyInterpolation::Interpolate);
  SceneObject& plain = Flyer({4, 5, 0}, RigidBodyInterpolation::None);
  RunOneStep();
  float previous = Body(smooth).Position().z, last = previous;
  int between = 0;
  for (int frame = 0; frame < 60; ++frame) {
    const std::uint64_t steps = Steps();
    World().RunFrames(1);
    if (Steps() != steps) {
      ASSERT_EQ(Steps(), steps + 1) << "one step at most in a frame of 1/60 s";
      previous = last;
      last = Body(smooth).Position().z;
    }
    SCOPED_TRACE(frame);
    // The body is read as of the last step, like any other, and the simulation
    // never takes a shown pose for a move.
    EXPECT_EQ(Body(smooth).Position().z, Body(plain).Position().z);
    EXPECT_EQ(plain.transform.Position(), Body(plain).Position());
    const float shown = smooth.transform.Position().z;
    const double share = Share();
    EXPECT_NEAR(shown, previous + (last - previous) * static_cast<float>(share), 1e-5f);
    EXPECT_EQ(smooth.transform.Position().x, 0.0f);
    EXPECT_EQ(smooth.transform.Position().y, 5.0f);
    if (share > 0.01) {
      EXPECT_GT(shown, previous);
      EXPECT_LT(shown, last);
      ++between;
    }
  }
  EXPECT_GT(between, 40) << "most frames fall between two steps";
  EXPECT_NEAR(Body(smooth).Position().z, 3.0f * 0.02f * static_cast<float>(Steps()), 1e-3f);

  // Switched off, it shows its last step's pose at once.
  Body(smooth).SetInterpolation(RigidBodyInterpolation::None);
  EXPECT_EQ(smooth.transform.Position(), Body(smooth).Position());
}

TEST_F(InterpolationTest, ABodyPutSomewhereOrTurnedIsShownThereWithoutABlend) {
  // Each frame of the 1/60 s clock holds another share of a step: put the body
  // away in each of them.
  for (const auto interpolation : {RigidBodyInterpolation::Interpolate, RigidBodyInterpolation::None}) {
    for (int phase = 0; phase < 6; ++phase) {
      SCOPED_TRACE(testing::Message() << "interpolated " << (interpolation == RigidBodyInterpolation::Interpolate)
                                      << ", phase " << phase);
      Restart();
      SceneObject& o = Flyer({0, 5, 0}, interpolation);
      World().RunFrames(10 + phase);
      const Quat turn = LookRotation({1, 0, 0});
      // As when two characters swap places: put there, then turned (which must not
      // make the move look like the body's own).
      o.transform.SetPosition({20, 5, 0});
      Body(o).SetRotation(turn);
      for (int frame = 0; frame < 8; ++frame) {
        World().RunFrames(1);
        EXPECT_EQ(o.transform.Position().x, 20.0f) << "frame " << frame;
        EXPECT_LE(o.transform.Position().z, Body(o).Position().z) << "frame " << frame;
        EXPECT_LT(AngleDegrees(o.transform.Rotation(), turn), 1e-3f) << "frame " << frame;
      }
      EXPECT_EQ(Body(o).Position().x, 20.0f);
    }
  }
}

TEST_F(InterpolationTest, InterpolationChangesNothingInTheSimulationAndRepeatsExactly) {
  struct Run {
    std::vector<Vec3> shown;
    Vec3 position;
    Quat rotation;
  };
  auto play = [&](RigidBodyInterpolation interpolation) {
    Restart();
    World().random.InitState(11);
    SceneObject& slope = World().CreateObject("slope");
    slope.transform.SetRotation(EulerDegrees(0, 0, 35));
    slope.AddComponent<BoxCollider>(BoxColliderDef{.size = {20, 1, 20}});
    SceneObject& ball = World().CreateObject("ball");
    ball.transform.SetPosition({0.3f, 3, 0.1f});
    ball.AddComponent<RigidBody>(RigidBodyDef{.interpolation = interpolation});
    ball.AddComponent<SphereCollider>(SphereColliderDef{.radius = 0.3f});
    Run run;
    for (int frame = 0; frame < 120; ++frame) {
      World().RunFrames(1);
      run.shown.push_back(ball.transform.Position());
    }
    run.position = Body(ball).Position();
    run.rotation = Body(ball).Rotation();
    return run;
  };
  const Run first = play(RigidBodyInterpolation::Interpolate);
  const Run again = play(RigidBodyInterpolation::Interpolate);
  const Run plain = play(RigidBodyInterpolation::None);
  EXPECT_EQ(first.shown, again.shown);
  EXPECT_EQ(first.position, plain.position);
  EXPECT_EQ(first.rotation, plain.rotation);
  EXPECT_NE(first.shown, plain.shown) << "the rolling ball was shown between its steps";
  EXPECT_GT(glm::length(first.position - Vec3(0.3f, 3, 0.1f)), 1.0f) << "it did roll";
}

}  // namespace
