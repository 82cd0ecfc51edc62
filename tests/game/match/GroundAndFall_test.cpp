// Ground contact, the fall-out check, and the events a character's end raises.
#include <gmock/gmock.h>

#include <vector>

#include "tests/game/match/CharacterScene.h"

using namespace engine;
using testing_support::CharacterTest;
using testing_support::kRestHeight;
using testing_support::ScopedJoin;
using Velloran::GroundDetector;
using Velloran::HeighChecker;
using Velloran::PlayerMovement;

namespace {

// The threshold is the cosine of the steepest ground angle: 0.9063078 is cos 25°, and cos 60° is
// 0.5. After the angle is changed, SetMinGroundDotProduct is called to work it out again.
TEST_F(CharacterTest, TheDefaultGroundAngleGivesItsCosine) {
  GroundDetector& g = World().CreateObject("probe").AddComponent<GroundDetector>();
  EXPECT_FLOAT_EQ(g.minGroundDotProduct, 0.9063078f);
  g.maxGroundAngle = 60.0f;
  g.SetMinGroundDotProduct();
  EXPECT_NEAR(g.minGroundDotProduct, 0.5f, 1e-6f);
}

TEST_F(CharacterTest, ACharacterAtRestKeepsItsGroundContactFrameAfterFrame) {
  BuildFloor(-1, 1, -1, 1);
  MakeCharacter({0, kRestHeight, 0});
  Settle();
  // Five seconds at 60 frames a second; the asserts stop at the first frame that loses contact, in
  // the detector or in the animator's copy of the flag.
  for (int frame = 0; frame < 300; ++frame) {
    World().RunFrames(1);
    ASSERT_TRUE(OnGround()) << "frame " << frame;
    ASSERT_TRUE(Anim().GetBool("OnGround"));
  }
  EXPECT_FALSE(Body().IsSleeping());
  EXPECT_NEAR(Body().Position().y, kRestHeight, 1e-3f);
}

// Counts the solid contacts the character has, ground or not.
class ContactProbe : public Component {
 public:
  // Contact points of the latest physics step, read by the tests after each frame.
  int touching = 0;
  // The count starts again at each step and the contact callbacks then add to it, so this reset
  // has to run before them; after them it would wipe the step's contacts.
  void PhysicsStep() override { touching = 0; }
  void OnContactBegin(const Collision& c) override { touching += c.ContactCount(); }
  void OnContactStay(const Collision& c) override { touching += c.ContactCount(); }
};

TEST_F(CharacterTest, OnlySurfacesFlatterThanTheGroundAngleCountAsGround) {
  struct SlopeCase {
    float degrees;
    bool ground;
  };
  // The cases lie on both sides of the default 25°: cos 24° is about 0.914, above the 0.906
  // threshold, and cos 26° about 0.899, below it.
  for (const SlopeCase c : {SlopeCase{0.0f, true}, SlopeCase{24.0f, true}, SlopeCase{26.0f, false}}) {
    SCOPED_TRACE(c.degrees);
    Restart();
    SceneObject& slope = World().CreateObject("slope");
    slope.transform.SetPositionAndRotation(Vec3(0, 0, 0), EulerDegrees(0, 0, c.degrees));
    slope.AddComponent<BoxCollider>(BoxColliderDef{.size = Vec3(20, 1, 4)});
    MakeCharacter({0, 1.5f, 0});
    ContactProbe& probe = character->AddComponent<ContactProbe>();
    int touchingSteps = 0, groundSteps = 0;
    for (int frame = 0; frame < 60; ++frame) {
      World().RunFrames(1);
      touchingSteps += probe.touching > 0;
      groundSteps += OnGround();
    }
    // Shows that the character really touched the slope, so that zero ground steps on the steep
    // one mean refused contacts and not missing ones.
    EXPECT_GT(touchingSteps, 10) << "it does lie on the slope";
    if (c.ground) {
      EXPECT_GT(groundSteps, 10);
    } else {
      EXPECT_EQ(groundSteps, 0);
    }
  }
}

TEST_F(CharacterTest, AContactOnTheCharactersSideOrTopNeverCountsAsGround) {
  struct TouchCase {
    const char* name;
    // The offset runs from the character's centre to the cell's. At 0.75 the near face of a unit
    // cell is 0.25 from the character's centre.
    Vec3 cell;  // a cell pressed into the floating character, from this side
    bool ground;
  };
  // The last case is the control: the same overlap from below must count, so the refusals come
  // from the direction of the contact.
  const std::vector<TouchCase> cases = {
      {"right side", {0.75f, 0, 0}, false},
      {"back side", {0, 0, -0.75f}, false},
      {"top", {0, 0.75f, 0}, false},
      {"underneath, for comparison", {0, -0.75f, 0}, true},
  };
  for (const TouchCase& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    const Vec3 at(0, 3, 0);
    AddCell(at + c.cell);
    MakeCharacter(at);
    // Nothing holds the character up in three of the cases, so gravity would pull it away from the
    // cell.
    Body().SetUseGravity(false);
    ContactProbe& probe = character->AddComponent<ContactProbe>();
    int touchingSteps = 0, groundSteps = 0;
    for (int frame = 0; frame < 30; ++frame) {
      // Repeated before each frame because the solver pushes overlapping bodies apart.
      Body().MovePosition(at);  // held against the cell, 0.05 into it
      World().RunFrames(1);
      touchingSteps += probe.touching > 0;
      groundSteps += OnGround();
    }
    EXPECT_GT(touchingSteps, 10) << "the cell does touch it";
    if (c.ground) {
      EXPECT_GT(groundSteps, 10);
    } else {
      EXPECT_EQ(groundSteps, 0);
    }
  }
}

TEST_F(CharacterTest, ACharacterBelowTheHeightLimitIsGoneWithinTheFrame) {
  struct HeightCase {
    float y;
    bool destroyed;
  };
  // The limit itself is still allowed: at -0.2 the character stays, at -0.21 it goes. The object
  // has no body, so its height is the one set here.
  for (const HeightCase c : {HeightCase{-0.2f, false}, HeightCase{-0.21f, true}}) {
    SCOPED_TRACE(c.y);
    Restart();
    SceneObject& o = World().CreateObject("Character");
    o.transform.SetPosition(Vec3(0, c.y, 0));
    HeighChecker& checker = o.AddComponent<HeighChecker>();
    int raised = 0;
    checker.onBeforeDestroy.Join([&] { ++raised; });
    Ref<SceneObject> ref(o);
    World().RunFrames(1);
    EXPECT_EQ(!ref, c.destroyed);
    EXPECT_EQ(raised, c.destroyed ? 1 : 0);
    World().Shutdown();  // while the listener's counter is still alive
  }
}

TEST_F(CharacterTest, ACharacterFallsThroughACellThatBecameATriggerAndIsRemoved) {
  BuildFloor(-1, 1, -1, 1);
  MakeCharacter({0, kRestHeight, 0});
  int deaths = 0;
  // OnDeath is shared by all characters and the listener writes to a local counter, so the join
  // must not outlast this test.
  const ScopedJoin joined(PlayerMovement::OnDeath, [&] { ++deaths; });
  Settle();
  BoxCollider* under = nullptr;
  std::vector<BoxCollider*> cells;
  World().FindObjectsOfType(cells);
  for (BoxCollider* cell : cells) {
    // Exact comparison works because floor cells sit at whole coordinates; this picks the one
    // right under the character.
    if (cell->GetTransform().Position() == Vec3(0, 0, 0)) under = cell;
  }
  ASSERT_NE(under, nullptr);
  // A trigger reports overlaps but holds nothing up, so the character drops through the gap.
  under->SetTrigger(true);
  World().RunSeconds(2.0);
  EXPECT_FALSE(character) << "fell below the limit and was destroyed";
  EXPECT_EQ(deaths, 1);
}

// Each ending runs in a fresh world and must raise OnDeath and onBeforeDestroy once each, with the
// move action still enabled during OnDeath and disabled afterwards.
TEST_F(CharacterTest, EveryWayOfDestroyingACharacterRaisesItsEventsExactlyOnce) {
  enum class End { Hazard, HazardTwice, SceneClosed, Quit };
  for (const End end : {End::Hazard, End::HazardTwice, End::SceneClosed, End::Quit}) {
    SCOPED_TRACE(static_cast<int>(end));
    Restart();
    int deaths = 0, removed = 0;
    World().RegisterScene("Menu", [](engine::World&) {});
    World().RegisterScene("Match", [&](engine::World&) {
      BuildFloor(-1, 1, -1, 1);
      MakeCharacter({0, kRestHeight, 0});
      character->GetComponent<HeighChecker>()->onBeforeDestroy.Join([&] { ++removed; });
    });
    World().OpenScene("Match");
    // Taken while the character lives, since Movement() goes through it and the action is read
    // again after it is gone.
    InputAction* move = Movement().MoveAction();
    bool enabledAtDeath = false;
    const ScopedJoin joined(PlayerMovement::OnDeath, [&] {
      ++deaths;
      // Recorded inside the event, as afterwards the action is disabled and the order could not be
      // told.
      enabledAtDeath = move->Enabled();
    });
    Settle();
    ASSERT_TRUE(move->Enabled());
    switch (end) {
      // Falls through to a second Destroy in the same frame, as when two hazards hit at once; the
      // events must still come once.
      case End::HazardTwice:
        World().Destroy(*character);
        [[fallthrough]];
      case End::Hazard:
        World().Destroy(*character);
        break;
      case End::SceneClosed:
        World().LoadScene("Menu");
        break;
      case End::Quit:
        World().Shutdown();
        break;
    }
    World().RunFrames(3);
    EXPECT_FALSE(character);
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(enabledAtDeath) << "OnDeath comes before the move action is released";
    EXPECT_EQ(removed, 1);
    EXPECT_FALSE(move->Enabled()) << "the move action is released";
    // The removed counter is local to this pass, so the world is shut down while it still exists;
    // for Quit this is the second shutdown.
    World().Shutdown();
    EXPECT_EQ(removed, 1) << "and nothing more at shutdown";
  }
}

}  // namespace
