// The hopping character on a small physical scene, moved by writes into its
// move action's virtual control.
#include <gmock/gmock.h>

#include <cmath>
#include <vector>

#include "tests/game/match/CharacterScene.h"

using namespace engine;
using testing::ElementsAre;
using testing_support::CharacterTest;
using testing_support::kObstacleLayer;
using testing_support::kRestHeight;
using testing_support::ScopedJoin;
using Velloran::PlayerMovement;

namespace {

void ExpectNear(Vec3 actual, Vec3 expected, float eps = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, eps);
  EXPECT_NEAR(actual.y, expected.y, eps);
  EXPECT_NEAR(actual.z, expected.z, eps);
}

// Where the character faces, as a unit vector on the ground plane.
Vec3 Facing(RigidBody& body) { return body.Rotation() * Vec3(0, 0, 1); }

struct HopCase {
  const char* name;
  Vec3 start;    // x and z; y is the resting height
  Vec2 value;    // written into the move control
  Vec3 viewDir;  // the raw direction kept
  Vec3 landing;  // x and z of the landing cell
};

TEST_F(CharacterTest, AMoveTurnsAndHopsOneCellToTheRoundedCell) {
  const std::vector<HopCase> cases = {
      {"forward", {0, 0, 0}, {0, 1}, {0, 0, 1}, {0, 0, 1}},
      {"a tie goes forward", {0, 0, 0}, {0.7f, 0.7f}, {0, 0, 0.7f}, {0, 0, 1}},
      {"a tie to the left goes forward too", {0, 0, 0}, {-0.7f, 0.7f}, {0, 0, 0.7f}, {0, 0, 1}},
      {"right, by the larger component", {0, 0, 0}, {0.71f, -0.7f}, {0.71f, 0, 0}, {1, 0, 0}},
      {"backward", {0, 0, 0}, {0, -1}, {0, 0, -1}, {0, 0, -1}},
      {"a small swipe counts as much as a long one", {0, 0, 0}, {-0.16f, -0.12f}, {-0.16f, 0, 0}, {-1, 0, 0}},
      {"off the grid at 1.5 snaps to 2", {1.5f, 0, 0}, {0, 1}, {0, 0, 1}, {2, 0, 1}},
      {"off the grid at 2.5 snaps to 2 as well", {2.5f, 0, 0}, {0, 1}, {0, 0, 1}, {2, 0, 1}},
      {"-2.5 snaps to -2", {-2.5f, 0, 0}, {0, 1}, {0, 0, 1}, {-2, 0, 1}},
      {"3.5 snaps to 4", {3.5f, 0, 0}, {0, 1}, {0, 0, 1}, {4, 0, 1}},
      {"a sideways hop snaps the row: 0.5 to 0", {0, 0, 0.5f}, {1, 0}, {1, 0, 0}, {1, 0, 0}},
  };
  for (const HopCase& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    BuildFloor();
    PlayerMovement& pm = MakeCharacter({c.start.x, kRestHeight, c.start.z});
    Settle();
    ASSERT_TRUE(OnGround());
    Swipe(c.value);
    ExpectNear(pm.viewDir, c.viewDir, 1e-6f);
    ExpectNear(Facing(Body()), glm::normalize(c.viewDir));
    EXPECT_EQ(Posts("Play_Jump"), 1);
    World().RunSeconds(0.5);
    ExpectNear(Body().Position(), {c.landing.x, kRestHeight, c.landing.z});
    EXPECT_EQ(Posts("Play_Steps"), 1);
    EXPECT_TRUE(OnGround()) << "standing again after landing";
    ExpectNear(Facing(Body()), glm::normalize(c.viewDir));  // the simulation never turns the character
  }
}

TEST_F(CharacterTest, AZeroMoveValueHopsForward) {
  // No device performs with a zero value (a zero write only cancels), but the
  // handler is public and the other move sources may pass one: it means forward.
  BuildFloor();
  PlayerMovement& pm = MakeCharacter({0, kRestHeight, 0});
  Settle();
  pm.viewDir = Vec3(1, 0, 0);
  pm.JumpToDirection(InputContext{InputActionPhase::Performed, Vec2(0.0f), pm.MoveAction()});
  EXPECT_EQ(pm.viewDir, Vec3(0, 0, 1));
  World().RunSeconds(0.5);
  ExpectNear(Body().Position(), {0, kRestHeight, 1});
}

struct RefusedCase {
  const char* name;
  Vec3 start;
  Vec2 value;
  int obstacleLayer;  // -1: none; else a box one cell ahead in the hop's direction
  bool obstacleIsTrigger;
  bool hops;
};

TEST_F(CharacterTest, HopsIntoObstaclesOrOutOfThePlayfieldAreRefusedButStillTurn) {
  constexpr float kFirst = Playfield::kFirstColumn, kLast = Playfield::kLastColumn;
  const std::vector<RefusedCase> cases = {
      {"right from the last column", {kLast, 0, 0}, {1, 0}, -1, false, false},
      {"left from the first column", {kFirst, 0, 0}, {-1, 0}, -1, false, false},
      {"left from the last column is fine", {kLast, 0, 0}, {-1, 0}, -1, false, true},
      {"right from the first column is fine", {kFirst, 0, 0}, {1, 0}, -1, false, true},
      {"a tree ahead", {0, 0, 0}, {0, 1}, kObstacleLayer, false, false},
      {"a trigger on the obstacle layers blocks too", {0, 0, 0}, {0, 1}, kObstacleLayer, true, false},
      {"something on another layer does not block", {0, 0, 0}, {0, 1}, 3, true, true},
  };
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    BuildFloor();
    const Vec3 dir = std::fabs(c.value.x) > std::fabs(c.value.y) ? Vec3(c.value.x, 0, 0) : Vec3(0, 0, c.value.y);
    if (c.obstacleLayer >= 0) AddCell(c.start + dir + Vec3(0, 1, 0), c.obstacleLayer).SetTrigger(c.obstacleIsTrigger);
    MakeCharacter({c.start.x, kRestHeight, c.start.z});
    int jumps = 0;
    const ScopedJoin joined(PlayerMovement::OnJump, [&](int) { ++jumps; });
    Settle();
    Swipe(c.value);
    World().RunSeconds(0.5);
    ExpectNear(Facing(Body()), dir);
    const Vec3 expected = c.hops ? c.start + dir : c.start;
    ExpectNear(Body().Position(), {expected.x, kRestHeight, expected.z});
    EXPECT_EQ(jumps, c.hops ? 1 : 0);
    EXPECT_EQ(Posts("Play_Jump"), c.hops ? 1 : 0) << "a refused hop makes no sound";
  }
}

TEST_F(CharacterTest, AHopOfZeroDurationLandsInsideTheCallThatAcceptedIt) {
  BuildFloor();
  MakeCharacter({0, kRestHeight, 0}, 0.0f);
  Settle();
  Anim().SetFloat("JumpTime", 0.7f);
  In().QueueControlWrite(testing_support::kMovePath, {0, 1});
  World().RunFrames(1);
  const std::uint64_t frame = World().time.frameCount;
  ASSERT_EQ(Posts("Play_Jump"), 1);
  ASSERT_EQ(Posts("Play_Steps"), 1);
  for (const AudioRecord& r : Sounds().Records()) {
    if (r.call == AudioCall::Post) {
      EXPECT_EQ(r.frame, frame) << r.name.View();
    }
  }
  EXPECT_EQ(Anim().GetFloat("JumpTime"), 0.0f);
  EXPECT_TRUE(Anim().GetBool("OnGround"));
  EXPECT_EQ(World().Routines().Count(), 0u) << "nothing of the hop is left running";
  World().RunSeconds(0.1);
  ExpectNear(Body().Position(), {0, kRestHeight, 1});
}

struct SlowCase {
  const char* name;
  bool slowMotion;
  double landsAfter;  // seconds of real time
};

TEST_F(CharacterTest, UnderATenthOfTheTimeScaleOnlyASlowMotionCharacterKeepsItsPace) {
  for (const SlowCase c : {SlowCase{"slow motion", true, 1.0}, SlowCase{"everyone else", false, 10.0}}) {
    SCOPED_TRACE(c.name);
    Restart();
    BuildFloor();
    PlayerMovement& pm = MakeCharacter({0, kRestHeight, 0}, 1.0f);
    Settle();
    pm.SetSlowMotion(c.slowMotion);
    Time::SetScale(0.1f);
    Swipe({0, 1});
    World().RunSeconds(c.landsAfter * 0.97);
    EXPECT_EQ(Posts("Play_Steps"), 0) << "still in the air";
    World().RunSeconds(c.landsAfter * 0.05);
    EXPECT_EQ(Posts("Play_Steps"), 1) << "landed";
    Time::SetScale(1.0f);
    World().RunSeconds(0.2);
    ExpectNear(Body().Position(), {0, kRestHeight, 1});
  }
}

TEST_F(CharacterTest, AHopIsShownMovingInEveryFrameOfItsFlight) {
  // 60 frames a second over 50 physics steps, and a tenth of the time scale
  // with a hop on real time (12 frames a step): the transform shown moves on in
  // every frame from the first step of the hop until it is shown landed.
  for (const bool slowMotion : {false, true}) {
    SCOPED_TRACE(slowMotion ? "slow motion" : "normal speed");
    Restart();
    BuildFloor();
    PlayerMovement& pm = MakeCharacter({0, kRestHeight, 0}, 0.15f);
    Settle();
    pm.SetSlowMotion(slowMotion);
    Time::SetScale(slowMotion ? 0.1f : 1.0f);
    Swipe({0, 1});
    float shown = character->transform.Position().z;
    int moving = 0;
    for (int frame = 0; frame < 120 && shown < 1.0f - 1e-4f; ++frame) {
      World().RunFrames(1);
      const float now = character->transform.Position().z;
      if (moving > 0 || now > shown) {
        EXPECT_GT(now, shown) << "frame " << frame;
        ++moving;
      }
      EXPECT_LE(now, Body().Position().z) << "never ahead of the body";
      shown = now;
    }
    EXPECT_GE(moving, 8) << "the hop is seen along its way, not in a jump or two";
    EXPECT_NEAR(shown, 1.0f, 1e-4f);
  }
}

TEST_F(CharacterTest, OnJumpIsRaisedOncePerStartedHopWithTheTruncatedForwardCell) {
  BuildFloor();
  PlayerMovement& pm = MakeCharacter({0, kRestHeight, -1.5f});
  std::vector<int> cells;
  const ScopedJoin joined(PlayerMovement::OnJump, [&](int cell) {
    cells.push_back(cell);
    EXPECT_EQ(Posts("Play_Jump"), static_cast<int>(cells.size())) << "after the hop's first step";
  });
  Settle();
  Swipe({0, 1});  // from -1.5: the cell -1, not the rounded -2
  World().RunFrames(2);
  Swipe({0, 1});  // in the air: dropped
  World().RunSeconds(0.5);
  Swipe({0, 1});  // from 0
  World().RunSeconds(0.5);
  Swipe({0, 1});  // from 1
  World().RunSeconds(0.5);
  // A hop started by another component's code raises nothing.
  pm.StartRoutine(pm.JumpRoutine(Body().Position() + Vec3(0, 0, 1), 0.1f, nullptr));
  World().RunSeconds(0.5);
  EXPECT_THAT(cells, ElementsAre(-1, 0, 1));
  ExpectNear(Body().Position(), {0, kRestHeight, 3});
}

TEST_F(CharacterTest, AHopToALowerCellFliesAtTheDestinationsHeightPlusTheCurve) {
  // Started the way the teleport effect starts its leap. No floor and no
  // gravity, so that each step puts the body exactly where the hop asked.
  PlayerMovement& pm = MakeCharacter({0, 2, 0}, 0.5f);
  Body().SetUseGravity(false);
  World().RunFrames(3);
  const Vec3 destination(0, 1.7f, 1);
  pm.StartRoutine(pm.JumpRoutine(destination, 0.5f, nullptr));
  float lerp = 1.0f / 60.0f, highest = 0.0f;
  int checked = 0;
  while (World().Routines().Count() > 0) {
    SCOPED_TRACE(lerp);
    const float asked = Anim().GetFloat("JumpTime");  // the height of the move asked for last
    EXPECT_NEAR(asked, pm.jumpHeightBehaviour.Evaluate(lerp / 0.5f), 1e-5f);
    const std::uint64_t steps = Physics::Current().StepCount();
    World().RunFrames(1);
    lerp += 1.0f / 60.0f;
    if (Physics::Current().StepCount() == steps) continue;
    // Never a blend of the start and destination heights.
    EXPECT_NEAR(Body().Position().y, destination.y + asked, 1e-5f);
    highest = std::max(highest, asked);
    ++checked;
  }
  EXPECT_GT(checked, 20);
  EXPECT_GT(highest, 0.45f) << "the curve's top was flown";
  EXPECT_EQ(Anim().GetFloat("JumpTime"), 0.0f);
  World().RunFrames(2);
  ExpectNear(Body().Position(), destination, 1e-6f);
}

TEST_F(CharacterTest, SubscribingNeitherEnablesNorDisablesTheMoveAction) {
  BuildFloor();
  PlayerMovement& pm = MakeCharacter({0, kRestHeight, 0});
  Settle();
  InputAction& move = *pm.MoveAction();
  pm.UnsubscribeToAction();
  EXPECT_TRUE(move.Enabled());
  move.Disable();
  pm.SubscribeToAction();
  EXPECT_FALSE(move.Enabled());
  Swipe({1, 0});
  World().RunSeconds(0.3);
  EXPECT_EQ(Posts("Play_Jump"), 0) << "a disabled action hears nothing";
  move.Enable();
  pm.UnsubscribeToAction();
  pm.SubscribeToAction();
  EXPECT_TRUE(move.Enabled());
  Swipe({1, 0});
  World().RunSeconds(0.3);
  ExpectNear(Body().Position(), {1, kRestHeight, 0});
}

TEST_F(CharacterTest, WhileUnsubscribedMovesHaveNoEffect) {
  BuildFloor();
  PlayerMovement& pm = MakeCharacter({0, kRestHeight, 0});
  Settle();
  pm.UnsubscribeToAction();
  Swipe({1, 0});
  World().RunSeconds(0.3);
  EXPECT_EQ(pm.viewDir, Vec3(0, 0, 1)) << "not even turned";
  pm.SubscribeToAction();
  pm.SubscribeToAction();  // a second join does not double the hops
  Swipe({1, 0});
  World().RunSeconds(0.3);
  ExpectNear(Body().Position(), {1, kRestHeight, 0});
  EXPECT_EQ(Posts("Play_Jump"), 1);
}

TEST_F(CharacterTest, AHopStoppedMidFlightPerformsNoLandingSteps) {
  BuildFloor();
  PlayerMovement& pm = MakeCharacter({0, kRestHeight, 0}, 0.5f);
  Settle();
  Swipe({0, 1});
  World().RunFrames(5);
  pm.StopAllRoutines();
  World().RunSeconds(1.0);
  EXPECT_EQ(Posts("Play_Steps"), 0);
  EXPECT_LT(Body().Position().z, 0.9f);
}

}  // namespace
