// Rigid bodies: move requests, turning, the fixed-step slot and determinism.
#include <gmock/gmock.h>

#include "tests/engine/physics/PhysicsScene.h"

using namespace physics_test;

namespace {

using BodiesTest = PhysicsTest;

TEST_F(BodiesTest, AMoveRequestLandsExactlyAtTheNextStepWithNoSpeedLeft) {
  SceneObject& c = Character({0, 5, 0});
  Body(c).SetUseGravity(false);
  // A wall between here and there is not a reason to stop on the way.
  World().CreateObject("wall").AddComponent<BoxCollider>(BoxColliderDef{.center = {0, 5, 2}, .size = {5, 5, 0.1f}});
  RunOneStep();
  // Quarters and halves are exact in binary, so the position can be compared without a tolerance.
  const Vec3 target{0.25f, 5.5f, 3.75f};
  Body(c).MovePosition(target);
  World().RunFrames(1);
  // A frame may or may not hold a fixed step, so the request can still be pending here; then one
  // step is run by hand.
  if (Body(c).HasPendingMove()) {
    EXPECT_EQ(Body(c).Position(), Vec3(0, 5, 0)) << "nothing moves before the step";
    RunOneStep();
  }
  EXPECT_EQ(Body(c).Position(), target);
  EXPECT_EQ(c.transform.Position(), target);
  EXPECT_EQ(Body(c).Velocity(), Vec3(0.0f));
}

TEST_F(BodiesTest, MoveRequestsUnderGravityCarryABodyAlongWithoutFalling) {
  Cell({0, 0, 0});
  SceneObject& c = Character({0, 0.8f, 0});
  for (int frame = 1; frame <= 30; ++frame) {
    // Thirty frames of 0.1 bring z to 3.0 at a height of 1.3. The tolerance of 0.11 on z leaves
    // room for a last request that still waits for its step.
    Body(c).MovePosition({0, 0.8f + 0.5f, frame * 0.1f});
    World().RunFrames(1);
  }
  EXPECT_NEAR(Body(c).Position().y, 1.3f, 0.01f) << "gravity acts for one step only after each placement";
  EXPECT_NEAR(Body(c).Position().z, 3.0f, 0.11f);
}

TEST_F(BodiesTest, AKinematicBodyStaysWhereItIsPut) {
  SceneObject& lift = World().CreateObject("lift");
  lift.transform.SetPosition({0, 5, 0});
  lift.AddComponent<RigidBody>(RigidBodyDef{.isKinematic = true});
  lift.AddComponent<BoxCollider>();
  // Long enough for a body under gravity to have fallen well away from y 5.
  World().RunSeconds(1);
  EXPECT_EQ(Body(lift).Position(), Vec3(0, 5, 0));
  Body(lift).MovePosition({0, 6, 0});
  World().RunSeconds(0.1);
  EXPECT_EQ(Body(lift).Position(), Vec3(0, 6, 0));
}

TEST_F(BodiesTest, ColliderOnAChildIsPartOfTheBodyAndReportsGoToTheBody) {
  Cell({0, 0, 0});
  SceneObject& root = World().CreateObject("character");
  root.transform.SetPosition({0, 2, 0});
  root.AddComponent<RigidBody>(RigidBodyDef{.constraints = Freeze::Rotation, .sleepThreshold = 0});
  Probe& probe = root.AddComponent<Probe>();
  SceneObject& model = World().CreateObject("model", &root.transform);
  model.transform.SetLocalPosition({0, 0.5f, 0});
  BoxCollider& box = model.AddComponent<BoxCollider>(BoxColliderDef{.size = Vec3(0.6f)});
  World().RunSeconds(1.5);
  EXPECT_EQ(box.AttachedRigidBody(), &Body(root));
  // The box is 0.6 tall and its centre is 0.5 above the root, so its underside is 0.2 above it. On
  // a cell top at 0.5 the root comes to 0.3 and the model to 0.8.
  EXPECT_NEAR(Body(root).Position().y, 0.3f, 1e-3f) << "the child's box sits on the cell";
  EXPECT_NEAR(model.transform.Position().y, 0.8f, 1e-3f);
  EXPECT_GT(probe.stays, 0);
  ASSERT_FALSE(probe.normals.empty());
  EXPECT_NEAR(probe.normals[0].y, 1.0f, 1e-5f);
}

TEST_F(BodiesTest, RotationIsSetAtOnceAndFrozenInTheSimulation) {
  for (int x = -1; x <= 1; ++x) Cell({x, 0, 0});
  SceneObject& c = Character({0.3f, 0.85f, 0});  // off centre, with a push: it would tumble if free
  World().RunFrames(2);
  const Quat turn = LookRotation({1, 0, 0});
  Body(c).SetRotation(turn);
  // No frame has run since SetRotation: the body and the transform must both show the turn
  // already.
  EXPECT_LT(AngleDegrees(Body(c).Rotation(), turn), 1e-3f);
  EXPECT_LT(AngleDegrees(c.transform.Rotation(), turn), 1e-3f);
  Body(c).SetVelocity({3, 0, 0});
  World().RunSeconds(1);
  EXPECT_LT(AngleDegrees(Body(c).Rotation(), turn), 1e-3f);
}

TEST_F(BodiesTest, MovingTheTransformPlacesTheBodyThereAtTheNextStep) {
  Cell({5, 0, 0});
  SceneObject& c = Character({0, 3, 0});
  World().RunFrames(3);
  // The transform is written, not the body. If the body's pose were copied back over it first, the
  // character would stay at x 0.
  c.transform.SetPosition({5, 0.8f, 0});  // as when two characters swap places
  World().RunSeconds(1);
  EXPECT_NEAR(Body(c).Position().x, 5.0f, 1e-4f);
  EXPECT_NEAR(Body(c).Position().y, 0.8f, 1e-3f);
}

TEST_F(BodiesTest, NoStepsRunWhileTheTimeScaleIsZero) {
  SceneObject& c = Character({0, 5, 0});
  World().RunFrames(3);
  const std::uint64_t steps = Steps();
  const Vec3 at = Body(c).Position();
  World().time.timeScale = 0.0f;
  // The request waits too: with no steps there is nothing to carry it out, so the position below
  // is unchanged.
  Body(c).MovePosition({1, 1, 1});
  World().RunFrames(30);
  EXPECT_EQ(Steps(), steps);
  EXPECT_EQ(Body(c).Position(), at);
  World().time.timeScale = 1.0f;
  World().RunFrames(3);
  EXPECT_GT(Steps(), steps);
}

TEST_F(BodiesTest, ABodySleepsAtRestOnlyWithASleepThreshold) {
  Cell({0, 0, 0});
  SceneObject& c = Character({0, 0.8f, 0});
  Body(c).SetSleepThreshold(0.005f);
  World().RunSeconds(3);
  EXPECT_TRUE(Body(c).IsSleeping());
  // Setting the threshold to 0 must also wake a body that is already asleep, as nothing else
  // touches it here.
  Body(c).SetSleepThreshold(0);
  World().RunSeconds(3);
  EXPECT_FALSE(Body(c).IsSleeping()) << "threshold 0: never sleeps";
}

TEST_F(BodiesTest, TheSameScenePlayedTwiceEndsInTheSamePlace) {
  // Returns copies of the end pose, as Restart takes the ball and its world away before the two
  // runs are compared.
  auto play = [&] {
    SceneObject& slope = World().CreateObject("slope");
    slope.transform.SetRotation(EulerDegrees(0, 0, 35));
    slope.AddComponent<BoxCollider>(BoxColliderDef{.size = {20, 1, 20}});
    SceneObject& c = World().CreateObject("ball");
    c.transform.SetPosition({0.3f, 3, 0.1f});
    c.AddComponent<RigidBody>();
    c.AddComponent<SphereCollider>(SphereColliderDef{.radius = 0.3f});
    World().RunSeconds(2);
    return std::pair{Body(c).Position(), Body(c).Rotation()};
  };
  const auto first = play();
  Restart();
  const auto second = play();
  // Compared exactly, as a tolerance would hide small drifts between the runs.
  EXPECT_EQ(first.first, second.first);
  EXPECT_EQ(first.second, second.second);
  EXPECT_GT(glm::length(first.first - Vec3(0.3f, 3, 0.1f)), 1.0f) << "it did roll";
}

}  // namespace
