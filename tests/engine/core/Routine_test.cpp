// Frame routines, async frame loops and repeating timers, under several time scales.
#include <gmock/gmock.h>

#include <vector>

#include "tests/support/TestWorld.h"

using namespace engine;
using testing::ElementsAre;
using testing_support::WorldTest;

namespace {

// Checks when routines resume after frame, timed and end-of-frame waits, what ends them, and how
// timers repeat. Small components record the frame number or time of their steps; the tests
// advance the world with RunFrames and compare the record. StartRoutine runs the body up to its
// first wait before returning, and the later steps run as frames pass. A routine belongs to the
// component that started it, while a loop given to World().StartLoop has no such owner and runs
// until it ends or is stopped.
class Host : public Component {
 public:
  std::vector<std::string> trace;
  // Stays 0 while the wait has not resumed, which is how the timed cases recognise a wait that
  // never ends.
  std::uint64_t resumedAt = 0;

  Routine Steps() {
    trace.push_back("first@" + std::to_string(Time::FrameCount()));
    co_await NextFrame();
    trace.push_back("second@" + std::to_string(Time::FrameCount()));
    co_await NextFrame();
    trace.push_back("third@" + std::to_string(Time::FrameCount()));
  }
  Routine WaitGame(double s) {
    co_await WaitSeconds(s);
    resumedAt = Time::FrameCount();
  }
  Routine WaitReal(double s) {
    co_await WaitRealSeconds(s);
    resumedAt = Time::FrameCount();
  }
  Routine Forever() {
    for (;;) co_await NextFrame();
  }
  // The wait ends in the same frame as the inner routine, not one frame later.
  Routine Outer(RoutineId inner) {
    co_await inner;
    trace.push_back("outer@" + std::to_string(Time::FrameCount()));
  }
};

class RoutineTest : public WorldTest {
 protected:
  Host& MakeHost() { return World().CreateObject("host").AddComponent<Host>(); }
};

TEST_F(RoutineTest, TheFirstStepRunsInsideTheStartCallAndTheNextOneFrameLater) {
  Host& h = MakeHost();
  // The frame count starts at 0, so one frame is run first to tell a recorded frame number from
  // the initial one.
  World().RunFrames(1);  // frame 1
  const RoutineId id = h.StartRoutine(h.Steps());
  EXPECT_THAT(h.trace, ElementsAre("first@1"));
  EXPECT_TRUE(World().Routines().IsRunning(id));
  World().RunFrames(2);
  EXPECT_THAT(h.trace, ElementsAre("first@1", "second@2", "third@3"));
  EXPECT_FALSE(World().Routines().IsRunning(id));
  EXPECT_EQ(World().Routines().Count(), 0u);
}

struct TimedCase {
  float scale;
  double seconds;
  bool real;
  int frame;  // 0: still waiting after 300 frames
};

class TimedWaitTest : public RoutineTest, public testing::WithParamInterface<TimedCase> {};

TEST_P(TimedWaitTest, ResumesInTheFirstFrameAtOrPastItsTime) {
  const TimedCase c = GetParam();
  Host& h = MakeHost();
  Time::SetScale(c.scale);
  h.StartRoutine(c.real ? h.WaitReal(c.seconds) : h.WaitGame(c.seconds));
  // The slowest case that still resumes needs all of these: 0.5 s of game time at a tenth of the
  // speed takes 0.5 / (0.1 / 60) = 300 frames.
  World().RunFrames(300);
  EXPECT_EQ(h.resumedAt, static_cast<std::uint64_t>(c.frame));
}

INSTANTIATE_TEST_SUITE_P(Scales, TimedWaitTest,
                         testing::Values(TimedCase{1.0f, 1.0, false, 60},   // 60 frames of 1/60 s
                                         TimedCase{0.1f, 0.5, false, 300},  // ten times slower
                                         TimedCase{0.0f, 0.1, false, 0},    // paused: never
                                         TimedCase{0.0f, 1.0, true, 60},    // real time ignores the scale
                                         TimedCase{0.1f, 1.0, true, 60},
                                         TimedCase{1.0f, 0.0, false, 1}));  // zero: the next frame

TEST_F(RoutineTest, EndOfFrameWaitsResumeInTheFrameTheyBeganIn) {
  struct Ender : Component {
    std::vector<std::uint64_t> frames;
    Routine Run() {
      co_await EndOfFrame();
      frames.push_back(Time::FrameCount());
      co_await EndOfFrame();  // begun during the end stage: next frame's
      frames.push_back(Time::FrameCount());
    }
    void Update() override {
      // Starting from Update puts the end stage of frame 2 still ahead, so the first wait ends in
      // that frame. Testing for a single frame number starts the routine once.
      if (Time::FrameCount() == 2) StartRoutine(Run());
    }
  };
  auto& e = World().CreateObject("e").AddComponent<Ender>();
  World().RunFrames(4);
  EXPECT_THAT(e.frames, ElementsAre(2u, 3u));
}

TEST_F(RoutineTest, DeactivatingOrDestroyingTheOwnerEndsItsRoutinesButSwitchingOffDoesNot) {
  Host& h = MakeHost();
  const RoutineId a = h.StartRoutine(h.Forever());
  // Switching the component off leaves its routine running through a frame; deactivating the
  // object below ends it at once, with no frame in between.
  h.SetEnabled(false);
  World().RunFrames(1);
  EXPECT_TRUE(World().Routines().IsRunning(a));
  h.Object().SetActive(false);
  EXPECT_FALSE(World().Routines().IsRunning(a));
  // A refused start returns an id that tests false.
  EXPECT_FALSE(h.StartRoutine(h.Forever())) << "nothing starts on an inactive object";
  EXPECT_TRUE(Logged("not started", LogLevel::Debug));

  // Active again, so that the next routine really starts and its end can be put down to the
  // destruction.
  h.Object().SetActive(true);
  const RoutineId b = h.StartRoutine(h.Forever());
  World().Destroy(h.Object());
  World().RunFrames(1);
  EXPECT_FALSE(World().Routines().IsRunning(b));
}

TEST_F(RoutineTest, StopAllAndWaitingOnAnotherRoutine) {
  Host& h = MakeHost();
  const RoutineId inner = h.StartRoutine(h.Steps());
  h.StartRoutine(h.Outer(inner));
  World().RunFrames(2);
  // Both start at frame 0. In frame 2 the inner routine takes its third step and ends, and the
  // outer one resumes within that same frame.
  EXPECT_THAT(h.trace, ElementsAre("first@0", "second@1", "third@2", "outer@2"));
  h.StartRoutine(h.Forever());
  h.StartRoutine(h.Forever());
  // Only the two endless routines are counted, as the finished pair has been removed.
  EXPECT_EQ(World().Routines().Count(), 2u);
  h.StopAllRoutines();
  EXPECT_EQ(World().Routines().Count(), 0u);
}

// A routine that starts another on its way: the newcomer may take the place of
// one that ended earlier in the same frame, and must still keep its own pace.
class Relay : public Component {
 public:
  std::vector<std::string> trace;
  // Read when Waiter runs, in frame 1, so the test must assign it before running any frame.
  RoutineId awaited;
  Routine EndsAtOnce() { co_await NextFrame(); }
  Routine TwoFrames() {
    co_await NextFrame();
    co_await NextFrame();
  }
  Routine Waiter() {
    co_await awaited;
    trace.push_back("awaited@" + std::to_string(Time::FrameCount()));
    co_await NextFrame();
    trace.push_back("next@" + std::to_string(Time::FrameCount()));
  }
  Routine Starter() {
    co_await NextFrame();
    StartRoutine(Waiter());
  }
};

TEST_F(RoutineTest, ARoutineStartedWhereAnotherJustEndedKeepsItsOwnPace) {
  Relay& r = World().CreateObject("relay").AddComponent<Relay>();
  // The order of these starts sets the scene. In frame 1 this routine ends first, and Starter,
  // resuming after it, starts Waiter while the place is free. TwoFrames ends in frame 2, hence
  // "awaited@2", and the following wait must take one whole frame, hence "next@3".
  r.StartRoutine(r.EndsAtOnce());
  r.StartRoutine(r.Starter());
  r.awaited = r.StartRoutine(r.TwoFrames());
  World().RunFrames(4);
  EXPECT_THAT(r.trace, ElementsAre("awaited@2", "next@3"));
}

TEST_F(RoutineTest, AsyncLoopsPassOncePerFrameWhateverTheTimeScale) {
  for (const float scale : {1.0f, 0.1f, 0.0f}) {
    Time::SetScale(scale);
    int passes = 0;
    // The counter is passed as a parameter and not captured: the lambda object is gone after this
    // statement, while the coroutine keeps its parameters for as long as it lives.
    const RoutineId loop = World().StartLoop([](int& n) -> Routine {
      for (;;) {
        ++n;
        co_await NextFrame();
      }
    }(passes));
    World().RunFrames(3);
    // One pass runs inside StartLoop and one in each of the three frames.
    EXPECT_EQ(passes, 4) << "at time scale " << scale;
    // The loop holds a reference to passes, so it must be stopped before that variable goes out of
    // scope.
    World().StopLoop(loop);
  }
}

TEST_F(RoutineTest, AsyncLoopsOutliveTheirStarter) {
  int passes = 0;
  {
    Host& h = MakeHost();
    World().StartLoop([](int& n) -> Routine {
      for (int i = 0; i < 5; ++i) {
        ++n;
        co_await NextFrame();
      }
    }(passes));
    // The host had no part in starting the loop, so destroying it must not end the loop.
    World().Destroy(h.Object());
  }
  World().RunFrames(10);
  // One pass at the start and four in later frames; the remaining frames show that the loop ended
  // by itself.
  EXPECT_EQ(passes, 5);
  EXPECT_EQ(World().Routines().Count(), 0u);
}

TEST_F(RoutineTest, AFailingRoutineIsLoggedAndEnds) {
  Host& h = MakeHost();
  h.StartRoutine([]() -> Routine {
    // Waiting first moves the throw out of the StartRoutine call and into a frame, where the world
    // has to catch it and carry on.
    co_await NextFrame();
    throw std::runtime_error("bad step");
  }());
  World().RunFrames(2);
  EXPECT_TRUE(Logged("bad step", LogLevel::Error));
  EXPECT_EQ(World().Routines().Count(), 0u);
}

class Ticker : public Component {
 public:
  std::vector<double> at;

 protected:
  void OnCreate() override {
    // Timers look up what to call by this name; a name with no such entry, like "Nope" below,
    // gives a warning.
    DefineOperation("Tick", [this] { at.push_back(Time::Now()); });
  }
};

struct TimerCase {
  float scale;
  int frames;
  std::size_t calls;
};
class TimerTest : public RoutineTest, public testing::WithParamInterface<TimerCase> {};

TEST_P(TimerTest, RepeatingTimersRunOnGameTime) {
  const TimerCase c = GetParam();
  auto& t = World().CreateObject("t").AddComponent<Ticker>();
  Time::SetScale(c.scale);
  t.InvokeRepeating("Tick", 1.0f, 0.5f);  // at 1, 1.5, 2, ...
  World().RunFrames(c.frames);
  EXPECT_EQ(t.at.size(), c.calls);
}

// The last frame often lands right on a due time, which must count: 180 frames are 3 s, with calls
// at 1, 1.5, 2, 2.5 and 3, so 5. At a tenth of the speed 600 frames make 1 s of game time and a
// single call.
INSTANTIATE_TEST_SUITE_P(Scales, TimerTest,
                         testing::Values(TimerCase{1.0f, 59, 0}, TimerCase{1.0f, 60, 1}, TimerCase{1.0f, 180, 5},
                                         TimerCase{0.1f, 600, 1}, TimerCase{0.0f, 600, 0}));

TEST_F(RoutineTest, TimersEndWithTheirComponentAndUnknownOperationsWarn) {
  auto& t = World().CreateObject("t").AddComponent<Ticker>();
  t.InvokeRepeating("Tick", 0.0f, 0.1f);
  t.InvokeRepeating("Nope", 0.0f, 0.1f);
  World().RunFrames(1);
  // A first delay of zero calls in the first frame; the next call is due 0.1 s later.
  EXPECT_EQ(t.at.size(), 1u);
  EXPECT_TRUE(Logged("\"Nope\""));
  World().Destroy(t.Object());
  World().RunSeconds(1.0);  // nothing left to call
}

}  // namespace
