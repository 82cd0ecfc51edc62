// Traffic: trips along the path, the choice of vehicle, the trip time, and
// the vehicle's trigger that ignores what is not a player character.
#include <gmock/gmock.h>

#include "tests/game/world/FloorScene.h"
#include "tests/game/world/TrafficScene.h"

using namespace engine;
using testing_support::FloorTest;

namespace {

// The member function hides the shared builder of the same name, so its body has to qualify the
// call with testing_support.
class TrafficTest : public FloorTest {
 protected:
  MovableObstacleBehaviour& MakeTraffic(float z, int vehicles = 2, float minDuration = 10.0f,
                                        float maxDuration = 20.0f) {
    return testing_support::MakeTraffic(World(), z, vehicles, minDuration, maxDuration);
  }
};

TEST_F(TrafficTest, EveryTripOfOneTrafficObjectTakesTheSameTime) {
  std::set<float> durations;
  for (int seed = 0; seed < 20; ++seed) {
    Random::InitState(seed);
    MovableObstacleBehaviour& m = MakeTraffic(static_cast<float>(seed));
    // The duration is read after one frame, once the object has started; over 15 different values
    // from 20 seeds rule out a constant.
    World().RunFrames(1);
    EXPECT_GE(m.duration, 10.0f);
    EXPECT_LE(m.duration, 20.0f);
    durations.insert(m.duration);
  }
  EXPECT_GT(durations.size(), 15u);

  MovableObstacleBehaviour& m = MakeTraffic(50.0f, 2, 1.0f, 2.0f);
  World().RunFrames(1);
  const float duration = m.duration;
  std::vector<double> ends;
  SceneObject* last = m.currentObstacle.Get();
  for (int frame = 0; frame < 600; ++frame) {
    World().RunFrames(1);
    // lerpTime counts the seconds of the running trip and is exactly 0 on the frame that ends one.
    // The frame run before the loop keeps the first trip's start from counting as an end.
    if (m.lerpTime == 0.0f) ends.push_back(Time::Now());
    last = m.currentObstacle.Get();
  }
  EXPECT_NE(last, nullptr);
  ASSERT_GE(ends.size(), 3u);
  // Trips end on whole frames, hence the tolerance of one: at 60 frames a second a 1.51 s trip
  // needs 91 frames, or about 1.517 s.
  for (std::size_t i = 1; i < ends.size(); ++i) EXPECT_NEAR(ends[i] - ends[i - 1], duration, 1.0 / 60.0 + 1e-6);
  EXPECT_EQ(m.duration, duration);
}

TEST_F(TrafficTest, OnlyTheFirstTwoVehiclesEverDrive) {
  // Trips of 0.1 to 0.2 s last about 6 to 13 frames, so 600 frames hold more than 40 choices of
  // vehicle.
  MovableObstacleBehaviour& m = MakeTraffic(0.0f, 3, 0.1f, 0.2f);
  std::set<SceneObject*> driven;
  for (int frame = 0; frame < 600; ++frame) {
    World().RunFrames(1);
    driven.insert(m.currentObstacle.Get());
  }
  EXPECT_EQ(driven.size(), 2u);
  EXPECT_EQ(driven.count(m.obstacles[2].Get()), 0u);
}

TEST_F(TrafficTest, AFinishedTripLeavesItsVehicleAtTheStartAndTheNextWaitsAFrame) {
  MovableObstacleBehaviour& m = MakeTraffic(0.0f, 2, 1.0f, 1.0f);
  World().RunFrames(1);
  // The next frame adds 1/60 s, and 0.99 + 0.017 passes the fixed duration of 1 s, so the trip
  // ends there.
  m.lerpTime = 0.99f;
  SceneObject* finished = m.currentObstacle.Get();
  World().RunFrames(1);
  EXPECT_EQ(m.lerpTime, 0.0f);
  // The same vehicle may be chosen again and then stays active; it must be inactive only when
  // another one takes over.
  EXPECT_FALSE(finished->ActiveSelf() && m.currentObstacle.Get() != finished);
  SceneObject* next = m.currentObstacle.Get();
  EXPECT_TRUE(next->ActiveSelf());
  EXPECT_EQ(next->transform.Position(), Vec3(-5.0f, 0.0f, 0.0f));
  if (next != finished) {
    EXPECT_FALSE(finished->ActiveSelf());
  }
  World().RunFrames(1);
  EXPECT_GT(next->transform.Position().x, -5.0f);
}

TEST_F(TrafficTest, PausedTrafficStandsStill) {
  MovableObstacleBehaviour& m = MakeTraffic(0.0f);
  World().RunFrames(10);
  const Vec3 at = m.currentObstacle->transform.Position();
  Time::SetScale(0.0f);
  World().RunFrames(30);
  EXPECT_EQ(m.currentObstacle->transform.Position(), at);
  Time::SetScale(0.1f);
  World().RunFrames(60);
  // Ten full frames give 0.167 s, thirty at scale 0 nothing, sixty at a tenth 0.1 s. A trip lasts
  // at least 10 s, so no reset falls in between.
  EXPECT_NEAR(m.lerpTime, 10.0f / 60.0f + 0.1f, 1e-4f);
}

TEST_F(TrafficTest, TheRunningSoundFollowsTheVehiclesActiveState) {
  MovableObstacleBehaviour& m = MakeTraffic(0.0f);
  World().RunFrames(1);
  EXPECT_EQ(Sounds().Count(AudioCall::Post, "Play_Engine"), 2) << "both vehicles are authored active";
  m.Object().SetActive(false);
  EXPECT_EQ(Sounds().Count(AudioCall::Stop, "Play_Engine"), 2);
}

TEST_F(TrafficTest, OtherObjectsInTheTriggerAreIgnored) {
  BuildFloor(-6, 6, -1, 1);
  SceneObject& crate = World().CreateObject("Crate");
  // As placed, the crate spans 0.5 to 1.1 in height and the vehicles' trigger 0.55 to 1.25, so a
  // passing vehicle meets it at x 0.
  crate.transform.SetPosition({0.0f, 0.8f, 0.0f});
  crate.AddComponent<RigidBody>();
  crate.AddComponent<BoxCollider>(BoxColliderDef{.size = Vec3(0.6f)});
  MakeTraffic(0.0f, 2, 1.0f, 1.0f);
  World().RunFrames(120);
  EXPECT_FALSE(crate.IsDestroyed());
  EXPECT_EQ(Posts("Play_Hit"), 0);
}

}  // namespace
