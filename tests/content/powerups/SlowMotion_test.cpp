// Slow motion: the game at a tenth of its speed for some real seconds while
// the picker hops on real time; its end lifts the slow motion for everybody
// but never resumes a paused game or a finished match.
#include <gmock/gmock.h>

#include "game/powerups/SlowMotionBehavior.h"
#include "tests/content/powerups/PowerUpScene.h"

using namespace engine;
using Velloran::PlayerMovement;
using Velloran::SlowMotionBehavior;

namespace {

class SlowMotionTest : public testing_support::PowerUpTest {
 protected:
  SlowMotionTest() {
    BuildFloor();
    p1 = MakePlayer(1, {-2.0f, testing_support::kRestHeight, 0.0f}, 1.0f);
    p2 = MakePlayer(2, {2.0f, testing_support::kRestHeight, 0.0f}, 1.0f);
    Settle();
  }
  static SlowMotionBehavior Slow(float seconds = 5.0f) {
    SlowMotionBehavior s("Slow Motion");
    s.effectDuration = seconds;
    s.effectSfx = content::Sounds().slowMotion;
    return s;
  }
  PlayerMovement& Movement(SceneObject& o) { return *o.GetComponent<PlayerMovement>(); }
  Ref<SceneObject> p1, p2;
};

TEST_F(SlowMotionTest, ATenthOfTheSpeedForFiveRealSecondsThenExactlyOne) {
  Time::SetScale(0.5f);  // whatever it was before, the end gives 1
  const double gameBefore = Time::Now();
  Give(*p1, Slow());
  EXPECT_EQ(Posts("Play_SlowMotion"), 1);
  EXPECT_FLOAT_EQ(Time::Scale(), 0.1f);
  EXPECT_TRUE(Movement(*p1).SlowMotion());
  EXPECT_FALSE(Movement(*p2).SlowMotion());
  World().RunSeconds(4.9);
  EXPECT_FLOAT_EQ(Time::Scale(), 0.1f);
  World().RunSeconds(0.2);
  EXPECT_FLOAT_EQ(Time::Scale(), 1.0f);
  EXPECT_FALSE(Movement(*p1).SlowMotion());
  EXPECT_EQ(Holders(*p1), 0);
  EXPECT_NEAR(Time::Now() - gameBefore, 0.5 + 0.1 * 1.0, 0.06);  // 5 s at 0.1, then 0.1 s at 1 (about)
}

TEST_F(SlowMotionTest, ThePickerHopsOnRealTimeWhileTheOtherCrawls) {
  Give(*p1, Slow());
  Press(1);
  Press(2);
  World().RunSeconds(1.5);  // physics steps come every 0.2 s of real time now
  EXPECT_NEAR(p1->GetComponent<RigidBody>()->Position().z, 1.0f, 1e-3f);
  EXPECT_LT(p2->GetComponent<RigidBody>()->Position().z, 0.5f);  // a tenth of the way
}

TEST_F(SlowMotionTest, TwoOverlapTheFirstToEndGivesOneForEverybody) {
  Give(*p1, Slow(2.0f));
  World().RunSeconds(1.0);
  Give(*p2, Slow(2.0f));
  World().RunSeconds(1.1);
  EXPECT_FLOAT_EQ(Time::Scale(), 1.0f);
  EXPECT_FALSE(Movement(*p1).SlowMotion());
  EXPECT_TRUE(Movement(*p2).SlowMotion());
  World().RunSeconds(1.0);
  EXPECT_FALSE(Movement(*p2).SlowMotion());
  EXPECT_FLOAT_EQ(Time::Scale(), 1.0f);
}

TEST_F(SlowMotionTest, APickerWhoDiesLeavesTheGameSlowUntilTheCountdownEnds) {
  Give(*p1, Slow(1.0f));
  World().Destroy(*p1);
  World().RunSeconds(0.5);
  EXPECT_FLOAT_EQ(Time::Scale(), 0.1f);
  World().RunSeconds(0.6);
  EXPECT_FLOAT_EQ(Time::Scale(), 1.0f);
}

TEST_F(SlowMotionTest, WithThePauseAndTheEndOfAMatch) {
  struct Case {
    const char* what;
    void (*during)();  // while the slow motion runs
    double at;         // real seconds into a 2-second slow motion
    float whileRunning, afterEnd;
    void (*after)();  // once it has ended
    float finally;
  };
  const Case cases[] = {
      {"paused and resumed while it runs", [] { GameTimeScale::Pause(); }, 0.5, 0.0f, 0.0f,
       [] { GameTimeScale::Resume(); }, 1.0f},
      {"paused, resumed still in it",
       [] {
         GameTimeScale::Pause();
         GameTimeScale::Resume();
       },
       0.5, 0.1f, 1.0f, [] {}, 1.0f},
      {"match over", [] { GameTimeScale::EndMatch(); }, 1.0, 0.0f, 0.0f, [] {}, 0.0f},
      {"match over, then replay", [] { GameTimeScale::EndMatch(); }, 1.0, 0.0f, 0.0f, [] { GameTimeScale::Reset(); },
       1.0f},
  };
  for (const Case& c : cases) {
    GameTimeScale::Reset();
    Give(*p1, Slow(2.0f));
    World().RunSeconds(c.at);
    c.during();
    EXPECT_FLOAT_EQ(Time::Scale(), c.whileRunning) << c.what;
    World().RunSeconds(2.1 - c.at);
    EXPECT_EQ(Holders(*p1), 0) << c.what;  // the countdown is real time: it ends on time
    EXPECT_FLOAT_EQ(Time::Scale(), c.afterEnd) << c.what;
    c.after();
    EXPECT_FLOAT_EQ(Time::Scale(), c.finally) << c.what;
  }
}

TEST_F(SlowMotionTest, PausingWhileItRunsAndResumingRestoresATenth) {
  Give(*p1, Slow(2.0f));
  GameTimeScale::Pause();
  World().RunSeconds(0.5);
  GameTimeScale::Resume();
  EXPECT_FLOAT_EQ(Time::Scale(), 0.1f);
}

}  // namespace
