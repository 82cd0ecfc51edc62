// The frame order, the life moments of components, templates and destruction.
#include <gmock/gmock.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/TestWorld.h"

using namespace engine;
using testing::ElementsAre;
using testing_support::WorldTest;

namespace {

// Steps a small world frame by frame and compares the calls it made with an expected sequence.
// Recorder and its relatives append entries to the vector journal points at, which LifeMomentsTest
// aims at its own log for the length of a test. Tests often clear the log after setup, so only the
// watched step is compared. Destroy merely marks its target, so a frame or a shutdown must follow
// before OnDestroy and freeing can be expected. Later tests apply the same stepping to queries and
// to subsystems that come and go while the world walks them.
std::vector<std::string>* journal = nullptr;

class Recorder : public Component {
 public:
  // Prefix of this recorder's entries. AddComponent runs OnCreate at once on an active object
  // outside a build, so an id assigned afterwards misses the create and activate entries. Setting
  // it inside Build or a template gets it in first.
  std::string id = "r";
  // Silences the three moments that repeat in a frame. The first-frame entry is still written,
  // which is why "b.first" turns up in a test that switches this off.
  bool logFrames = true;

 protected:
  // Uses journal without a check, so a recorder may only receive moments while a LifeMomentsTest
  // is alive.
  void Note(const std::string& what) { journal->push_back(id + "." + what); }
  void OnCreate() override { Note("create"); }
  void OnActivate() override { Note("activate"); }
  void OnDeactivate() override { Note("deactivate"); }
  void BeforeFirstFrame() override { Note("first"); }
  void PhysicsStep() override {
    if (logFrames) Note("physics");
  }
  void Update() override {
    if (logFrames) Note("update");
  }
  void LateUpdate() override {
    if (logFrames) Note("late");
  }
  void OnDestroy() override { Note("destroy"); }
};

// Starts an end-of-frame routine every frame, to show where the frame ends.
class EndOfFrameMarker : public Component {
 protected:
  // Each routine writes one entry and finishes, so a new one is needed for every frame.
  void Update() override { StartRoutine(Mark()); }
  Routine Mark() {
    co_await EndOfFrame();
    journal->push_back("endOfFrame");
  }
};

class LifeMomentsTest : public WorldTest {
 protected:
  // The log is a member and is already constructed when the body runs, so its address is good from
  // here on. The destructor resets the pointer before the vector goes.
  LifeMomentsTest() { journal = &log; }
  ~LifeMomentsTest() override { journal = nullptr; }
  std::vector<std::string> log;
};

TEST_F(LifeMomentsTest, OneFrameRunsTheMomentsInOrder) {
  World().time.fixedDeltaTime = 1.0f / 60.0f;  // one physics step per frame
  SceneObject& o = World().CreateObject("o");
  o.AddComponent<Recorder>();
  o.AddComponent<EndOfFrameMarker>();
  EXPECT_THAT(log, ElementsAre("r.create", "r.activate"));
  log.clear();
  World().RunFrames(2);
  EXPECT_THAT(log, ElementsAre("r.first", "r.physics", "r.update", "r.late", "endOfFrame",  //
                               "r.physics", "r.update", "r.late", "endOfFrame"));
  log.clear();
  World().Destroy(o);
  EXPECT_TRUE(log.empty()) << "destruction waits for the end of the frame";
  World().RunFrames(1);
  EXPECT_THAT(log, ElementsAre("r.deactivate", "r.destroy")) << "a destroyed object gets no more calls";
}

class StepCounter : public Component {
 public:
  int steps = 0;

 protected:
  void PhysicsStep() override { ++steps; }
};

TEST_F(LifeMomentsTest, AStallRunsAtMostTheStepCapAndKeepsThePartOfAStep) {
  auto& counter = World().CreateObject("c").AddComponent<StepCounter>();
  World().Frame(0.33);  // 16.5 steps due: the cap runs 16 and keeps the half step
  EXPECT_EQ(counter.steps, 16);
  // The kept half step of 0.01 and this 0.01 make one whole step of 0.02.
  World().Frame(0.01);
  EXPECT_EQ(counter.steps, 17);
  World().Frame(5.0);  // a long stall counts as a third of a second: 16 steps, a third of a step kept
  EXPECT_EQ(counter.steps, 33);
  // A third of a second is 16.67 steps of 0.02, so 0.0133 was left over. Adding 0.01 gives 0.0233:
  // one step, with 0.0033 still waiting.
  World().Frame(0.01);
  EXPECT_EQ(counter.steps, 34);

  // With smaller steps the cap leaves whole steps due: those are dropped, the part of a step is not.
  World().time.fixedDeltaTime = 0.01f;
  // Throws away the 0.0033 left from above, so that the sums below start from nothing.
  World().time.fixedAccumulator = 0.0;
  World().Frame(0.165);  // 16.5 steps due, exactly the cap and a half
  World().Frame(0.3);    // 30 more due: 16 run, 14 dropped, the half kept
  EXPECT_EQ(counter.steps, 34 + 16 + 16);
  // Half a step survived both frames, and this 0.005 completes it. Had the drop emptied the
  // accumulator, no step would run here and the count would stay 66.
  World().Frame(0.005);
  EXPECT_EQ(counter.steps, 34 + 16 + 16 + 1);
}

TEST_F(LifeMomentsTest, ActivationAndDeactivationPairUpAcrossTheHierarchy) {
  SceneObject* parentPtr = nullptr;
  SceneObject* childPtr = nullptr;
  // Moments wait until the build function returns, so the id is already "c" when the create entry
  // is written.
  World().Build([&] {
    parentPtr = &World().CreateObject("parent");
    childPtr = &World().CreateObject("child", &parentPtr->transform);
    childPtr->AddComponent<Recorder>().id = "c";
  });
  SceneObject& parent = *parentPtr;
  SceneObject& child = *childPtr;
  // Of the eight switches from here on, four change whether the component is effectively on: this
  // one, the child coming back, the component switched off, and the last. The others flip a flag
  // while something else still keeps it off, and must add no entry.
  parent.SetActive(false);
  child.SetActive(false);
  parent.SetActive(true);  // the child stays inactive by its own flag
  child.SetActive(true);
  Recorder* r = child.GetComponent<Recorder>();
  r->SetEnabled(false);
  parent.SetActive(false);  // already switched off: no second deactivation
  r->SetEnabled(true);      // its object is inactive: nothing yet
  parent.SetActive(true);
  EXPECT_THAT(log, ElementsAre("c.create", "c.activate", "c.deactivate", "c.activate", "c.deactivate", "c.activate"));
}

TEST_F(LifeMomentsTest, AnInactiveObjectIsCreatedOnItsFirstActivation) {
  SceneObject& o = World().CreateObject("o");
  o.SetActive(false);
  o.AddComponent<Recorder>();
  // A frame of 1/60 s is too short for the default step of 0.02 s. The two frames together make
  // 0.033 s, which is why the list below holds exactly one physics entry.
  World().RunFrames(1);
  EXPECT_TRUE(log.empty());
  o.SetActive(true);
  World().RunFrames(1);
  EXPECT_THAT(log, ElementsAre("r.create", "r.activate", "r.first", "r.physics", "r.update", "r.late"));
}

TEST_F(LifeMomentsTest, ADisabledComponentIsCreatedButNeverCalledPerFrame) {
  World().Build([&] {
    Recorder& r = World().CreateObject("o").AddComponent<Recorder>();
    r.SetEnabled(false);
  });
  World().RunFrames(2);
  // Creation does not depend on the enabled flag, but activation and the first-frame moment do, so
  // neither of them shows up here.
  EXPECT_THAT(log, ElementsAre("r.create"));
}

// A recorder that can act on the others from inside its Update.
class Actor : public Recorder {
 public:
  // Optional action, run after this actor's own update entry is written. Whatever it changes
  // therefore shows up in the log after that entry.
  std::function<void()> during;

 protected:
  void Update() override {
    Recorder::Update();
    if (during) during();
  }
};

// Components that sleep (switched off, or on an inactive object) are skipped by
// the per-frame walks; one woken again, even in the middle of a walk, takes its
// turn where it always had it: this frame if its turn is still to come.
struct WakeCase {
  const char* what;
  // Puts actors to sleep ahead of time. Two frames follow before the watched one, so the walks
  // have already skipped the sleepers when they are woken.
  void (*before)(Actor* a[4]);  // between the frames, before the one watched
  int actor;                    // whose Update acts
  void (*act)(Actor* a[4]);
  // The first list is for the frame in which act runs, the second for the frame after it, when a
  // woken component must be back in its usual place.
  std::vector<std::string> frame, next;  // updates and late updates seen
  // Makes the test framework print a case by its description when it fails, instead of dumping the
  // bytes of the struct.
  friend void PrintTo(const WakeCase& c, std::ostream* out) { *out << c.what; }
};

class WakeTest : public LifeMomentsTest, public testing::WithParamInterface<WakeCase> {};

TEST_P(WakeTest, AWokenComponentTakesItsTurnInStartOrder) {
  const WakeCase& c = GetParam();
  Actor* a[4];
  const char* ids[] = {"a", "b", "c", "d"};
  // Creation order a, b, c, d is also the order in which the walks visit them, and the expected
  // lists rest on it.
  for (int i = 0; i < 4; ++i) {
    a[i] = &World().CreateObject(ids[i]).AddComponent<Actor>();
    a[i]->id = ids[i];
  }
  World().RunFrames(1);
  c.before(a);
  World().RunFrames(2);  // what sleeps is met asleep
  a[c.actor]->during = [&] {
    a[c.actor]->during = nullptr;
    c.act(a);
  };
  auto frame = [&] {
    log.clear();
    World().RunFrames(1);
    std::vector<std::string> seen;
    for (const std::string& e : log) {
      // Waking and sleeping also write activate and deactivate entries, and a frame may hold a
      // physics step. Only the two walks under test are kept.
      if (e.ends_with(".update") || e.ends_with(".late")) seen.push_back(e);
    }
    return seen;
  };
  EXPECT_EQ(frame(), c.frame);
  EXPECT_EQ(frame(), c.next);
}

const std::vector<std::string> kAll = {"a.update", "b.update", "c.update", "d.update",
                                       "a.late",   "b.late",   "c.late",   "d.late"};

// Whether a woken component updates in the same frame depends on its place in the walk. When b
// wakes c, the turn of c is still ahead and nothing is lost. When c wakes a, the turn of a has
// passed, so a misses its update but joins the late walk, which starts afterwards.
INSTANTIATE_TEST_SUITE_P(
    Cases, WakeTest,
    testing::Values(
        WakeCase{"switched on by one before it", [](Actor* a[4]) { a[2]->SetEnabled(false); }, 1,
                 [](Actor* a[4]) { a[2]->SetEnabled(true); }, kAll, kAll},
        WakeCase{"switched on by one after it", [](Actor* a[4]) { a[0]->SetEnabled(false); }, 2,
                 [](Actor* a[4]) { a[0]->SetEnabled(true); },
                 {"b.update", "c.update", "d.update", "a.late", "b.late", "c.late", "d.late"}, kAll},
        WakeCase{"its object activated by one before it", [](Actor* a[4]) { a[2]->Object().SetActive(false); }, 1,
                 [](Actor* a[4]) { a[2]->Object().SetActive(true); }, kAll, kAll},
        WakeCase{"switched on by its neighbour, then off again by the last",
                 [](Actor* a[4]) { a[2]->SetEnabled(false); }, 1,
                 [](Actor* a[4]) {
                   a[2]->SetEnabled(true);
                   // By the time d acts, c has had its update, so what it loses this frame is its
                   // late update alone. From the next frame it is missing from both walks.
                   a[3]->during = [a2 = a[2]] { a2->SetEnabled(false); };
                 },
                 {"a.update", "b.update", "c.update", "d.update", "a.late", "b.late", "d.late"},
                 {"a.update", "b.update", "d.update", "a.late", "b.late", "d.late"}},
        WakeCase{"put to sleep and woken within one walk", [](Actor*[4]) {}, 0,
                 [](Actor* a[4]) {
                   // Here a puts c to sleep and b wakes it before its turn comes, so c must be
                   // visited once, neither skipped nor called twice.
                   a[2]->Object().SetActive(false);
                   a[1]->during = [a2 = a[2]] { a2->Object().SetActive(true); };
                 },
                 kAll, kAll},
        WakeCase{"woken after a later one was asleep too", [](Actor* a[4]) {
                   a[1]->SetEnabled(false);
                   a[2]->SetEnabled(false);
                 },
                 3,
                 [](Actor* a[4]) {
                   // Woken in reverse, c before b, and after both turns have passed. The late walk
                   // must still visit b first, so the order comes from the start and not from the
                   // waking.
                   a[2]->SetEnabled(true);
                   a[1]->SetEnabled(true);
                 },
                 {"a.update", "d.update", "a.late", "b.late", "c.late", "d.late"}, kAll}));

TEST_F(LifeMomentsTest, TemplatesMakeClonesWhoseMomentsRunAfterTheBuild) {
  Template t{.name = "Car", .position = {1, 2, 3}, .tag = "Hazard", .build = [](SceneObject& root) {
               auto& r = root.AddComponent<Recorder>();
               r.id = "car";  // authored before its creation runs
               SceneObject& wheel = root.GetWorld().CreateObject("Wheel", &root.transform);
               wheel.AddComponent<Recorder>().id = "wheel";
             }};
  SceneObject& parent = World().CreateObject("Pool");
  parent.transform.SetPosition({10, 0, 0});
  // The template's position counts from the parent: 10 + 1 gives x = 11 in the world. The
  // recorders' entries already carry the authored ids, as the build function ran before the
  // moments.
  SceneObject& copy = World().Instantiate(t, &parent.transform);
  EXPECT_EQ(copy.name, "Car(Clone)");
  EXPECT_EQ(copy.tag, "Hazard");
  EXPECT_EQ(copy.transform.Position(), Vec3(11, 2, 3));
  EXPECT_THAT(log, ElementsAre("car.create", "car.activate", "wheel.create", "wheel.activate"));

  log.clear();
  // The template is read at each Instantiate, so this affects the next copy and leaves the first
  // one alone.
  t.active = false;
  SceneObject& idle = World().Instantiate(t);
  EXPECT_TRUE(log.empty()) << "an inactive template's copy waits for its first activation";
  idle.SetActive(true);
  EXPECT_THAT(log, ElementsAre("car.create", "car.activate", "wheel.create", "wheel.activate"));
}

TEST_F(LifeMomentsTest, DestructionTakesChildrenAndRunsOnDestroyOnceBeforeFreeing) {
  SceneObject& parent = World().CreateObject("parent");
  parent.AddComponent<Recorder>().id = "p";
  SceneObject& child = World().CreateObject("child", &parent.transform);
  child.AddComponent<Recorder>().id = "c";
  SceneObject& never = World().CreateObject("never", &parent.transform);
  never.SetActive(false);
  never.AddComponent<Recorder>().id = "n";  // never created: no OnDestroy either
  Ref<SceneObject> childRef = child;
  Ref<Recorder> recorderRef = child.GetComponent<Recorder>();
  for (auto* r : {parent.GetComponent<Recorder>(), child.GetComponent<Recorder>()}) r->logFrames = false;
  log.clear();

  World().Destroy(parent);
  World().Destroy(parent);  // twice is once
  // The child is already doomed through its parent, so this request must not lead to a second
  // OnDestroy or move the child ahead of the parent in the log.
  World().Destroy(child);
  EXPECT_TRUE(childRef) << "still there until the end of the frame";
  EXPECT_TRUE(child.IsDestroyed());
  World().RunFrames(1);
  EXPECT_THAT(log, ElementsAre("p.deactivate", "p.destroy", "c.deactivate", "c.destroy"));
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(recorderRef);
  EXPECT_EQ(recorderRef.Get(), nullptr);
  EXPECT_EQ(World().ObjectCount(), 0u);
}

TEST_F(LifeMomentsTest, ARefToAReusedSlotStaysEmpty) {
  Ref<SceneObject> old = World().CreateObject("a");
  World().Destroy(*old);
  World().RunFrames(1);
  // If the ref remembered nothing but the slot, it would now reach b. It has to tell the old
  // occupant from the new one.
  SceneObject& b = World().CreateObject("b");  // takes the freed slot
  EXPECT_FALSE(old);
  EXPECT_EQ(Ref<SceneObject>(b)->name, "b");
}

TEST_F(LifeMomentsTest, DestroyingOneComponentLeavesTheObject) {
  SceneObject& o = World().CreateObject("o");
  Recorder& r = o.AddComponent<Recorder>();
  r.logFrames = false;
  World().Destroy(r);
  World().RunFrames(1);
  EXPECT_THAT(log, ElementsAre("r.create", "r.activate", "r.deactivate", "r.destroy"));
  EXPECT_EQ(o.GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(World().ObjectCount(), 1u);
}

TEST_F(LifeMomentsTest, ShutdownDestroysEveryObjectTheNormalWay) {
  World().CreateObject("a").AddComponent<Recorder>().id = "a";
  World().CreateObject("b").AddComponent<Recorder>().id = "b";
  log.clear();
  // No frame runs here: shutdown carries out the destructions itself, in creation order, with the
  // deactivation before each OnDestroy.
  World().Shutdown();
  EXPECT_THAT(log, ElementsAre("a.deactivate", "a.destroy", "b.deactivate", "b.destroy"));
}

// A component whose OnDestroy destroys another object in the same flush.
class DestroysOther : public Component {
 public:
  Ref<SceneObject> other;

 protected:
  void OnDestroy() override {
    journal->push_back("chain");
    // Asks for a destruction while the world is working through its pending ones. The list may
    // therefore grow during the walk, and the newcomer must still be handled in the same pass.
    if (other) GetWorld().Destroy(*other);
  }
};

TEST_F(LifeMomentsTest, DestructionsRequestedDuringTheFlushAreCarriedOutInIt) {
  SceneObject& a = World().CreateObject("a");
  SceneObject& b = World().CreateObject("b");
  b.AddComponent<Recorder>().id = "b";
  a.AddComponent<DestroysOther>().other = b;
  b.GetComponent<Recorder>()->logFrames = false;
  log.clear();
  World().Destroy(a);
  World().RunFrames(1);
  // The recorder was still alive at the start of the frame and gets its first-frame moment. The
  // rest happens at the end of that frame, with b following from a's OnDestroy.
  EXPECT_THAT(log, ElementsAre("b.first", "chain", "b.deactivate", "b.destroy"));
  EXPECT_EQ(World().ObjectCount(), 0u);
}

class Thrower : public Component {
 protected:
  void Update() override { throw std::runtime_error("boom"); }
};

TEST_F(LifeMomentsTest, AFailingMomentIsLoggedAndTheFrameGoesOn) {
  World().CreateObject("bad").AddComponent<Thrower>();
  // Made after the thrower, so its turn comes later in the same walk. It is reached only if the
  // exception is caught around the single call and not around the whole walk.
  World().CreateObject("good").AddComponent<Recorder>();
  World().RunFrames(1);
  EXPECT_TRUE(Logged("Update on \"bad\" failed: boom", LogLevel::Error));
  EXPECT_THAT(log, testing::Contains("r.update"));
}

TEST_F(LifeMomentsTest, TransformsComposeAndKeepTheWorldPlacementWhenReparented) {
  SceneObject& a = World().CreateObject("a");
  SceneObject& b = World().CreateObject("b", &a.transform);
  a.transform.SetLocalPlacement({1, 0, 0}, EulerDegrees(0, 90, 0), Vec3(2));
  b.transform.SetLocalPosition({0, 0, 1});
  // Scale comes first, then rotation, then translation: (0, 0, 1) doubles to (0, 0, 2), turns to
  // (2, 0, 0) and moves by 1 to (3, 0, 0).
  const Vec3 p = b.transform.Position();
  EXPECT_NEAR(p.x, 3.0f, 1e-5f);  // forward turned 90 degrees is +x, scaled by 2
  EXPECT_NEAR(p.z, 0.0f, 1e-5f);
  b.transform.SetParent(nullptr);
  EXPECT_NEAR(glm::distance(b.transform.Position(), p), 0.0f, 1e-5f);
  EXPECT_EQ(World().Roots().size(), 2u);
  // With false the local values are kept and the placement in the world is not. The local position
  // stays (3, 0, 0), but it now counts from the turned and scaled parent, so the object jumps.
  b.transform.SetParent(&a.transform, false);
  EXPECT_EQ(b.transform.LocalPosition(), p);

  SceneObject& c = World().CreateObject("c", &a.transform);
  // A new child goes to the end, so c starts behind b. Moving it to the front pushes b from 0 to
  // 1.
  c.transform.SetAsFirstSibling();
  EXPECT_EQ(c.transform.SiblingIndex(), 0);
  EXPECT_EQ(b.transform.SiblingIndex(), 1);
}

TEST_F(LifeMomentsTest, WatchedTransformsAreReportedOnceWhenTheirParentMoves) {
  SceneObject& lane = World().CreateObject("lane");
  std::vector<Transform*> cells;
  for (int i = 0; i < 34; ++i) {
    SceneObject& cell = World().CreateObject("cell", &lane.transform);
    cell.transform.SetWatched(true);
    cells.push_back(&cell.transform);
  }
  // Being created and then watched does not count as a move.
  EXPECT_TRUE(World().TakeMovedTransforms().empty());
  lane.transform.SetPosition({0, 0, 30});
  lane.transform.SetPosition({0, 0, 31});
  // Two moves of the lane queue each cell once, and its position is read only now, so it shows the
  // last move, 31. Taking the list also empties it.
  auto moved = World().TakeMovedTransforms();
  EXPECT_EQ(moved.size(), 34u);
  EXPECT_EQ(moved[0]->Position().z, 31.0f);
  lane.transform.SetPosition({0, 0, 32});
  EXPECT_EQ(World().TakeMovedTransforms().size(), 34u) << "taken transforms are queued again on their next move";
}

TEST_F(LifeMomentsTest, QueriesReturnActiveObjectsInCreationOrder) {
  SceneObject& a = World().CreateObject("a");
  SceneObject& b = World().CreateObject("b");
  SceneObject& c = World().CreateObject("c");
  for (SceneObject* o : {&a, &b, &c}) {
    o->tag = "Player";
    o->AddComponent<Recorder>().logFrames = false;
  }
  b.SetActive(false);
  std::vector<SceneObject*> players;
  World().FindAllWithTag("Player", players);
  EXPECT_THAT(players, ElementsAre(&a, &c));
  std::vector<Recorder*> recorders;
  World().FindObjectsOfType(recorders);
  EXPECT_THAT(recorders, ElementsAre(a.GetComponent<Recorder>(), c.GetComponent<Recorder>()));
  EXPECT_EQ(World().FindWithTag("Nobody"), nullptr);
}

// A character's movement and what reaches it while the character is destroyed:
// a sibling and an effect on a child look it up from their OnDestroy.
class Movement : public Component {
 public:
  int updates = 0;
  int* routineSteps = nullptr;  // outlives the component
  // The routine runs up to its first wait inside StartRoutine, so the counter is already 1 when
  // this returns, before a frame has passed.
  void Hop(int& steps) {
    routineSteps = &steps;
    StartRoutine(Steps());
  }

 protected:
  void Update() override { ++updates; }
  Routine Steps() {
    for (;;) {
      ++*routineSteps;
      co_await NextFrame();
    }
  }
};

class LooksUpMovement : public Component {
 public:
  bool inParent = false;  // look on the parents too (an effect on a child)

 protected:
  void OnDestroy() override {
    // Looks the component up while its owner is being torn down. It must still be found, which
    // means that components are freed only after the OnDestroy calls of the whole group have run.
    Movement* m = inParent ? Object().GetComponentInParent<Movement>() : Object().GetComponent<Movement>();
    journal->push_back(std::string(inParent ? "effect" : "sibling") + (m ? " reached" : " missed") + " it");
  }
};

TEST_F(LifeMomentsTest, ADestroyedObjectKeepsItsComponentsReachableUntilFreedButGetsNoMoreMoments) {
  SceneObject& character = World().CreateObject("character");
  Movement& movement = character.AddComponent<Movement>();
  character.AddComponent<LooksUpMovement>();
  SceneObject& effect = World().CreateObject("effect", &character.transform);
  effect.AddComponent<LooksUpMovement>().inParent = true;
  World().RunFrames(1);
  int steps = 0;
  movement.Hop(steps);
  ASSERT_EQ(movement.updates, 1);
  ASSERT_EQ(steps, 1);

  World().Destroy(character);
  EXPECT_EQ(character.GetComponent<Movement>(), &movement) << "reachable until the end of the frame";
  EXPECT_EQ(effect.GetComponentInParent<Movement>(), &movement);
  std::vector<Movement*> all;
  // The third way to look components up has to agree with the two above while the object is marked
  // but not yet freed.
  character.GetComponents(all);
  EXPECT_EQ(all.size(), 1u);
  World().RunFrames(1);
  EXPECT_THAT(log, ElementsAre("sibling reached it", "effect reached it"));
  EXPECT_EQ(World().ObjectCount(), 0u);
}

// Destroyed during a frame (in Update), an object is skipped by the rest of that
// frame: no LateUpdate, no routine steps; OnDestroy comes at the flush.
class DestroysInUpdate : public Component {
 public:
  Ref<SceneObject> target;

 protected:
  void Update() override {
    if (target) GetWorld().Destroy(*target);
  }
};

TEST_F(LifeMomentsTest, AnObjectDestroyedThisFrameGetsNoFurtherPerFrameMoments) {
  World().time.fixedDeltaTime = 1.0f / 60.0f;  // one physics step per frame
  SceneObject& killer = World().CreateObject("killer");
  SceneObject& victim = World().CreateObject("victim");
  Recorder& r = victim.AddComponent<Recorder>();
  r.id = "v";
  Movement& m = victim.AddComponent<Movement>();
  World().RunFrames(1);
  int steps = 0;
  m.Hop(steps);
  ASSERT_EQ(steps, 1);
  // The walk follows the order in which components started, not that of their objects. The killer
  // object is older, but this component is newer than the victim's, so the victim has updated
  // before it is destroyed.
  killer.AddComponent<DestroysInUpdate>().target = victim;
  log.clear();
  World().RunFrames(1);
  EXPECT_THAT(log, ElementsAre("v.physics", "v.update", "v.deactivate", "v.destroy"))
      << "updated before the killer ran, then nothing until its OnDestroy";
  EXPECT_EQ(steps, 1) << "no routine step after the destruction was asked for";
}

TEST_F(LifeMomentsTest, FindObjectOfTypeLooksAtEveryComponentOfAnObject) {
  SceneObject& o = World().CreateObject("o");
  Recorder& off = o.AddComponent<Recorder>();
  Recorder& on = o.AddComponent<Recorder>();
  // The first recorder on the object no longer counts, so a query that stopped at the first match
  // by type would miss the second one.
  off.SetEnabled(false);
  EXPECT_EQ(World().FindObjectOfType<Recorder>(), &on);
  std::vector<Recorder*> found;
  World().FindObjectsOfType(found);
  EXPECT_THAT(found, ElementsAre(&on)) << "the two queries agree";
  on.SetEnabled(false);
  EXPECT_EQ(World().FindObjectOfType<Recorder>(), nullptr);
}

// A caller that keeps what it found gets what a fresh walk gets, whatever changed in between:
// components added (also to an older object), switched off, deactivated, destroyed and freed.
TEST_F(LifeMomentsTest, KnownComponentsFindWhatAWalkOfEveryObjectFinds) {
  // Kept across all the steps on purpose: a stale entry, a missed newcomer or a wrong order would
  // show in the comparison after the step that caused it.
  engine::World::KnownComponents<Recorder> known;
  std::vector<SceneObject*> made;
  auto make = [&](const char* name) {
    SceneObject& o = World().CreateObject(name);
    o.AddComponent<Recorder>().logFrames = false;
    made.push_back(&o);
    return &o;
  };
  SceneObject* a = make("a");
  SceneObject* b = make("b");
  SceneObject* c = make("c");
  SceneObject& plain = World().CreateObject("plain");
  // The steps build on each other and must stay in this order. A destruction and its freeing are
  // separate steps, because between them a marked component is still in memory, and the kept
  // result has to treat it just as a fresh walk does.
  const std::pair<const char*, std::function<void()>> steps[] = {
      {"as made", [] {}},
      {"one deactivated", [&] { b->SetActive(false); }},
      {"one switched off", [&] { a->GetComponent<Recorder>()->SetEnabled(false); }},
      {"both back", [&] {
         b->SetActive(true);
         a->GetComponent<Recorder>()->SetEnabled(true);
       }},
      {"one added to an older object", [&] { plain.AddComponent<Recorder>().logFrames = false; }},
      {"a second one on an object", [&] { b->AddComponent<Recorder>().logFrames = false; }},
      {"a component destroyed", [&] { World().Destroy(*b->GetComponent<Recorder>()); }},
      {"and freed", [&] { World().RunFrames(1); }},
      {"an object destroyed", [&] { World().Destroy(*a); }},
      {"and freed, a new one made", [&] {
         World().RunFrames(1);
         make("d");
       }},
      {"every one destroyed and freed", [&] {
         for (SceneObject* o : {b, c, &plain}) World().Destroy(*o);
         // The last object recorded is "d" from the step before. The first object is not listed,
         // as it has been freed by then.
         World().Destroy(*made.back());
         World().RunFrames(1);
       }},
  };
  for (const auto& [name, step] : steps) {
    SCOPED_TRACE(name);
    step();
    std::vector<Recorder*> walked, kept;
    World().FindObjectsOfType(walked);
    World().FindObjectsOfType(kept, known);
    // Compares the pointers and their order, so finding the same components in another sequence is
    // a failure too.
    EXPECT_EQ(kept, walked);
    EXPECT_EQ(World().FindObjectOfType(known), World().FindObjectOfType<Recorder>());
  }
}

}  // namespace

namespace {

// Subsystems that count their input steps; the first one makes many more on
// first use from inside its own step, as a first sound posted by input does.
struct CountingSubsystem : Subsystem {
  explicit CountingSubsystem(World&) {}
  void ProcessInput() override { ++inputSteps; }
  int inputSteps = 0;
};
// Every N is a type of its own, so the world makes a separate subsystem for each, placed in the
// order by its number.
template <int N>
struct LateSubsystem : CountingSubsystem {
  using CountingSubsystem::CountingSubsystem;
  int Order() const override { return N; }
};
struct MakerSubsystem : CountingSubsystem {
  explicit MakerSubsystem(World& w) : CountingSubsystem(w), world(w) {}
  void ProcessInput() override {
    CountingSubsystem::ProcessInput();
    // Only the first step makes them. It adds 16 subsystems, with orders from -8 to 7, to the very
    // list the world is walking at that moment.
    if (inputSteps == 1) MakeMore(std::make_integer_sequence<int, 16>{});
  }
  template <int... N>
  void MakeMore(std::integer_sequence<int, N...>) {
    (world.GetSubsystem<LateSubsystem<N - 8>>(), ...);  // before and after this one in the order
  }
  World& world;
};

}  // namespace

TEST_F(LifeMomentsTest, SubsystemsMadeDuringAStageAreCalledOnceInTurn) {
  World().GetSubsystem<MakerSubsystem>();
  World().Frame(1.0 / 60);
  // Those ordered after the maker take their step in the same stage; those before it from the next frame.
  EXPECT_EQ(World().GetSubsystem<LateSubsystem<-8>>().inputSteps, 0);
  // Order 7 lies ahead of the maker, so its turn comes in the stage that created it. Order -8 lies
  // behind and stays at 0 until the next frame.
  EXPECT_EQ(World().GetSubsystem<LateSubsystem<7>>().inputSteps, 1);
  World().Frame(1.0 / 60);
  EXPECT_EQ(World().GetSubsystem<LateSubsystem<-8>>().inputSteps, 1);
  EXPECT_EQ(World().GetSubsystem<LateSubsystem<7>>().inputSteps, 2);
  // Two frames, two steps: the entries slipped in before the maker must not shift the walk so that
  // it is called again.
  EXPECT_EQ(World().GetSubsystem<MakerSubsystem>().inputSteps, 2);
}

TEST_F(LifeMomentsTest, ASubsystemLookupByKindFindsTheFirstInOrderAsSubsystemsArrive) {
  // Finding never makes a subsystem, unlike GetSubsystem, so the answer is null as long as none of
  // the kind exists.
  EXPECT_EQ(World().FindSubsystem<CountingSubsystem>(), nullptr);
  auto& late = World().GetSubsystem<LateSubsystem<5>>();
  EXPECT_EQ(World().FindSubsystem<CountingSubsystem>(), &late);
  EXPECT_EQ(World().FindSubsystem<CountingSubsystem>(), &late) << "remembered, the same";
  // One of the same kind ordered before it is the first one now.
  auto& early = World().GetSubsystem<LateSubsystem<-5>>();
  // The remembered answer has to be given up when a subsystem arrives, or this would still return
  // the one of order 5.
  EXPECT_EQ(World().FindSubsystem<CountingSubsystem>(), &early);
  EXPECT_EQ(World().FindSubsystem<LateSubsystem<5>>(), &late);
}

namespace {
// Looks another subsystem up while the world frees them all.
struct LookingAtClose : Subsystem {
  explicit LookingAtClose(World& w) : world(w) {}
  int Order() const override { return 1; }  // freed before the counter
  ~LookingAtClose() override { sawCounter = world.FindSubsystem<CountingSubsystem>() != nullptr; }
  World& world;
  // Static, because the destructor writes it and the test reads it after the object is gone.
  static inline bool sawCounter = false;
};
struct LookedAtClose : Subsystem {
  explicit LookedAtClose(World& w) : world(w) {}
  int Order() const override { return -1; }  // freed after the counter
  ~LookedAtClose() override { sawCounter = world.FindSubsystem<CountingSubsystem>() != nullptr; }
  World& world;
  static inline bool sawCounter = true;
};
}  // namespace

TEST_F(LifeMomentsTest, ASubsystemFreedAtTheWorldsEndReadsAsAbsentToThoseFreedAfterIt) {
  // Both flags begin at the opposite of what is expected, so a destructor that never ran, or ran
  // without looking, fails the test.
  LookingAtClose::sawCounter = false;
  LookedAtClose::sawCounter = true;
  World().GetSubsystem<LookedAtClose>();
  World().GetSubsystem<CountingSubsystem>();
  World().GetSubsystem<LookingAtClose>();
  // Looking it up now makes the world remember the counter. The subsystem freed after the counter
  // would be handed a dangling pointer if that memory were not cleared.
  ASSERT_NE(World().FindSubsystem<CountingSubsystem>(), nullptr);  // remembered before the end
  Restart();  // frees the old world's subsystems, last in order first
  EXPECT_TRUE(LookingAtClose::sawCounter);
  EXPECT_FALSE(LookedAtClose::sawCounter);
}

// A copy is known by its template's name and the copy suffix, and by nothing looser.
TEST_F(LifeMomentsTest, ACopyIsKnownByItsTemplatesNameExactly) {
  const Template t{.name = "Arbol1"};
  // Ties the check to the name a real copy gets, so the suffix that is added and the one that is
  // recognised cannot drift apart.
  EXPECT_TRUE(IsCopyName(World().Instantiate(t).name, t.name));
  struct Case {
    const char* name;
    bool copy;
  };
  // The near misses add a second suffix, a letter in front or a space, drop the last digit, or
  // leave out the name. A test by prefix or by substring would let some of them through.
  for (const Case& c : {Case{"Arbol1(Clone)", true}, Case{"Arbol1", false}, Case{"Arbol1(Clone)(Clone)", false},
                        Case{"XArbol1(Clone)", false}, Case{"Arbol(Clone)", false}, Case{"Arbol1 (Clone)", false},
                        Case{"(Clone)", false}}) {
    EXPECT_EQ(IsCopyName(c.name, "Arbol1"), c.copy) << c.name;
  }
}
