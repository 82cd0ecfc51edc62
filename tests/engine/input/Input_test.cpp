// Input actions fed the way the window feeds them: device events and control
// writes queued, turned into notifications at the frame's input step.
#include <fmt/format.h>
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing::ElementsAre;
using testing_support::WorldTest;

namespace {

// Notes every notification of an action as "P(x,y)" or "C".
struct Recorder {
  std::vector<std::string> seen;
  // Both listeners hold the address of this recorder, so it must not be copied or moved and has to
  // live through the input steps whose notifications it notes.
  explicit Recorder(InputAction& action) {
    action.performed.Join([this](const InputContext& c) {
      EXPECT_EQ(c.phase, InputActionPhase::Performed);
      seen.push_back("P(" + Num(c.ReadValue().x) + "," + Num(c.ReadValue().y) + ")");
    });
    action.canceled.Join([this](const InputContext& c) {
      EXPECT_EQ(c.phase, InputActionPhase::Canceled);
      seen.push_back("C");
    });
  }
  // to_string gives six decimals; trailing zeros go, then a bare point. So 0.6f passes from
  // "0.600000" to "0.6", and 1 from "1.000000" through "1." to "1". A negative zero ends as "-0"
  // and is written as "0", so the expected strings need not care about its sign.
  static std::string Num(float v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
    return s == "-0" ? "0" : s;
  }
};

class InputTest : public WorldTest {
 protected:
  // Looked up afresh at each call, since Restart puts another world in place and a kept reference
  // would belong to the old one.
  InputSystem& In() { return World().GetSubsystem<InputSystem>(); }
  // The order of the bindings matters to the tests: 0 is the keys, 1 the stick, 2 the d-pad and 3
  // the on-screen control, and SetBinding and the preference names use these indexes. Composite
  // takes its keys as up, down, left, right. Player 1 gets the arrow keys and Swipe2, any other
  // number W, S, A, D and Swipe1.
  InputAction& Move(int player, std::string name = "Move") {
    InputAction& a = In().AddAction(std::move(name), player);
    if (player == 1) {
      a.AddBinding(InputBinding::Composite(Key::Up, Key::Down, Key::Left, Key::Right));
    } else {
      a.AddBinding(InputBinding::Composite(Key::W, Key::S, Key::A, Key::D));
    }
    a.AddBinding(InputBinding::StickDirection(GamepadStick::Left));
    a.AddBinding(InputBinding::DirectionPad());
    a.AddBinding(InputBinding::Control(player == 1 ? "OnScreen/Swipe2" : "OnScreen/Swipe1"));
    a.Enable();
    return a;
  }
};

// In the table below Key::Unknown stands for the window losing focus, and down is then ignored.
struct KeyStep {
  Key key;
  bool down;
};
struct KeyCase {
  const char* name;
  std::vector<KeyStep> steps;
  std::vector<std::string> expected;
};

TEST_F(InputTest, KeyboardCompositesPerformOnEachPressAndCancelWhenAllKeysAreUp) {
  // W then D gives (0,1) and (1,1); letting D go returns to (0,1) with W still held, which changes
  // the value but notifies nobody. A then D adds up to (0,0), which counts as a cancel although
  // both keys are down.
  const std::vector<KeyCase> cases = {
      {"press and release", {{Key::W, true}, {Key::W, false}}, {"P(0,1)", "C"}},
      {"each side",
       {{Key::A, true}, {Key::A, false}, {Key::S, true}, {Key::D, true}},
       {"P(-1,0)", "C", "P(0,-1)", "P(1,-1)"}},
      {"releasing one of two keys only updates the value",
       {{Key::W, true}, {Key::D, true}, {Key::D, false}},
       {"P(0,1)", "P(1,1)"}},
      {"key repeats and stray releases are ignored", {{Key::D, false}, {Key::D, true}, {Key::D, true}}, {"P(1,0)"}},
      {"opposite keys cancel out", {{Key::A, true}, {Key::D, true}}, {"P(-1,0)", "C"}},
      {"the other player's keys do nothing", {{Key::Up, true}, {Key::Left, true}}, {}},
      {"keys held when the window lost focus are let go",
       {{Key::W, true}, {Key::Unknown, false}, {Key::S, true}},
       {"P(0,1)", "C", "P(0,-1)"}},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    InputAction& move = Move(0);
    Recorder rec(move);
    for (const KeyStep& s : c.steps) {
      if (s.key == Key::Unknown) {
        In().QueueFocusLost();
      } else {
        In().QueueKey(s.key, s.down);
      }
    }
    EXPECT_TRUE(rec.seen.empty()) << "nothing happens before the input step";
    // The whole queue is worked through in order in this one frame, so a press and its release
    // inside a single frame still give both notifications.
    World().RunFrames(1);
    EXPECT_EQ(rec.seen, c.expected);
  }
}

TEST_F(InputTest, ControlWritesPerformEveryNonZeroValueAndAZeroOnlyCancels) {
  InputAction& p1 = Move(0, "P1");
  InputAction& p2 = Move(1, "P2");
  Recorder r1(p1), r2(p2);
  In().QueueControlWrite("OnScreen/Swipe1", {0.6f, 0.8f});
  In().QueueControlWrite("OnScreen/Swipe1", {0.6f, 0.8f});  // unchanged: a second hop all the same
  In().QueueControlWrite("OnScreen/Swipe1", {0.0f, 0.0f});
  In().QueueControlWrite("OnScreen/Swipe1", {0.0f, 0.0f});  // nothing left to cancel
  In().QueueControlWrite("OnScreen/Swipe1", {0.0f, 1.0f});
  World().RunFrames(1);
  EXPECT_THAT(r1.seen, ElementsAre("P(0.6,0.8)", "P(0.6,0.8)", "C", "P(0,1)"));
  EXPECT_TRUE(r2.seen.empty());
  EXPECT_EQ(p1.ReadValue(), Vec2(0.0f, 1.0f));
  EXPECT_EQ(In().ControlValue("OnScreen/Swipe1"), Vec2(0.0f, 1.0f));

  p1.Disable();
  In().QueueControlWrite("OnScreen/Swipe1", {1.0f, 0.0f});
  In().QueueControlWrite("OnScreen/Swipe1", {NAN, 0.0f});
  World().RunFrames(1);
  // Disabling came while the value was (0,1), yet it adds no "C": the count stays at the four
  // notes from before.
  EXPECT_EQ(r1.seen.size(), 4u) << "a disabled action hears nothing";
  EXPECT_EQ(p1.ReadValue(), Vec2(0.0f));
  EXPECT_TRUE(Logged("non-finite"));
}

TEST_F(InputTest, AListenerQueueingInputSeesItAtTheNextInputStep) {
  InputAction& move = Move(0);
  int performs = 0;
  move.performed.Join([&](const InputContext&) {
    // The guard queues one write in all; if a write were handled in the same step that queues it,
    // performs would already reach 2 in the first frame.
    if (++performs == 1) In().QueueControlWrite("OnScreen/Swipe1", {1.0f, 0.0f});
  });
  In().QueueKey(Key::W, true);
  World().RunFrames(1);
  EXPECT_EQ(performs, 1);
  World().RunFrames(1);
  EXPECT_EQ(performs, 2);
}

TEST_F(InputTest, AListenerWritingToANewControlDoesNotStopTheWriteReachingTheOtherBindings) {
  // Two bindings on one control, and a later action on it too: the first
  // performance queues a write to a control never written before, which makes
  // the list of controls grow while the write is still being handed out.
  InputAction& swipe = In().AddAction("Swipe", 0);
  swipe.AddBinding(InputBinding::Control("OnScreen/Swipe1"));
  swipe.AddBinding(InputBinding::Control("OnScreen/Swipe1"));
  swipe.Enable();
  InputAction& echo = In().AddAction("Echo", 1);
  echo.AddBinding(InputBinding::Control("OnScreen/Swipe1"));
  echo.Enable();
  Recorder swipes(swipe), echoes(echo);
  int written = 0;
  swipe.performed.Join([&](const InputContext&) {
    // The counter gives each performance its own control name, /0 and then /1, so both writes add
    // a control; their values arrive in the second frame.
    In().QueueControlWrite(fmt::format("OnScreen/Written/By/A/Listener/{}", written++), {1.0f, 0.0f});
  });
  In().QueueControlWrite("OnScreen/Swipe1", {0.0f, 1.0f});
  World().RunFrames(1);
  EXPECT_THAT(swipes.seen, ElementsAre("P(0,1)", "P(0,1)"));
  EXPECT_THAT(echoes.seen, ElementsAre("P(0,1)"));
  World().RunFrames(1);
  EXPECT_EQ(In().ControlValue("OnScreen/Written/By/A/Listener/0"), Vec2(1.0f, 0.0f));
  EXPECT_EQ(In().ControlValue("OnScreen/Written/By/A/Listener/1"), Vec2(1.0f, 0.0f));
}

struct AxisCase {
  const char* name;
  std::vector<std::pair<GamepadAxis, float>> steps;
  std::vector<std::string> expected;
};

TEST_F(InputTest, AStickActsAsADirectionPadWithAPressPointAndHysteresis) {
  // All steps of a case fall in one frame. A push to 0.8 presses, 0.9 keeps the same direction and
  // so says nothing, and 0.1 lets go. A value of 0.4 keeps a direction that is already held.
  // Turning goes from (0,-1) straight to (-1,0) with no cancel between. In the tie neither axis
  // passes the press point alone, but 0.4 and 0.4 together have a length of about 0.57.
  const std::vector<AxisCase> cases = {
      {"below half way nothing", {{GamepadAxis::LeftX, 0.3f}}, {}},
      {"pushed right",
       {{GamepadAxis::LeftX, 0.8f}, {GamepadAxis::LeftX, 0.9f}, {GamepadAxis::LeftX, 0.1f}},
       {"P(1,0)", "C"}},
      {"held a little below the press point", {{GamepadAxis::LeftY, 0.6f}, {GamepadAxis::LeftY, 0.4f}}, {"P(0,1)"}},
      {"turning to a new direction performs",
       {{GamepadAxis::LeftY, -0.9f}, {GamepadAxis::LeftX, -0.95f}},
       {"P(0,-1)", "P(-1,0)"}},
      {"a diagonal tie goes forward", {{GamepadAxis::LeftX, 0.4f}, {GamepadAxis::LeftY, 0.4f}}, {"P(0,1)"}},
      {"the right stick is not bound", {{GamepadAxis::RightX, 1.0f}}, {}},
  };
  for (const AxisCase& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    Recorder rec(Move(0));
    In().QueueGamepadAdded(7, "Pad");
    for (auto [axis, v] : c.steps) In().QueueGamepadAxis(7, axis, v);
    World().RunFrames(1);
    EXPECT_EQ(rec.seen, c.expected);
  }
}

// Players count from zero in the code and from one in the comments here, so "player 1" is index 0.
// Pads are given out by first press, not by order of plugging in: pad 4 came second but presses
// first.
TEST_F(InputTest, EachGamepadIsClaimedByOnePlayerAndALostPadIsReported) {
  InputAction& p1 = Move(0, "P1");
  InputAction& p2 = Move(1, "P2");
  Recorder r1(p1), r2(p2);
  std::vector<std::string> events;
  In().onGamepadClaimed.Join([&](int player, int id) { events.push_back(fmt::format("claim {} {}", player, id)); });
  In().onGamepadLost.Join([&](int player, int id) { events.push_back(fmt::format("lost {} {}", player, id)); });

  In().QueueGamepadAdded(3, "A");
  In().QueueGamepadAdded(4, "B");
  In().QueueGamepadButton(4, GamepadButton::DpadUp, true);  // first press: pad 4 goes to player 1
  In().QueueGamepadButton(3, GamepadButton::DpadLeft, true);
  In().QueueGamepadButton(3, GamepadButton::DpadLeft, false);
  World().RunFrames(1);
  EXPECT_EQ(In().GamepadOwner(4), 0);
  EXPECT_EQ(In().GamepadOwner(3), 1);
  EXPECT_THAT(r1.seen, ElementsAre("P(0,1)"));
  EXPECT_THAT(r2.seen, ElementsAre("P(-1,0)", "C"));
  // The left press counts although it was released in the same frame, and it counts for the pad's
  // owner, not for the other player.
  EXPECT_TRUE(In().WasGamepadButtonPressed(GamepadButton::DpadLeft, 1));
  EXPECT_FALSE(In().WasGamepadButtonPressed(GamepadButton::DpadLeft, 0));

  // Unplugged while held: its direction is let go and player 1 is told.
  In().QueueGamepadRemoved(4);
  In().QueueGamepadButton(4, GamepadButton::DpadUp, true);  // a dead pad says nothing
  World().RunFrames(1);
  EXPECT_THAT(r1.seen, ElementsAre("P(0,1)", "C"));
  EXPECT_EQ(In().PlayerGamepad(0), -1);
  // The next pad plugged in is player 1's again, whatever its id.
  In().QueueGamepadAdded(9, "A again");
  // No button is pressed here: a player who has lost a pad gets the next one as soon as it is
  // plugged in.
  World().RunFrames(1);
  EXPECT_THAT(events, ElementsAre("claim 0 4", "claim 1 3", "lost 0 4", "claim 0 9"));
  EXPECT_EQ(In().PlayerGamepad(0), 9);
  // Asked without naming a player. The press lies two input steps back and is no longer reported.
  EXPECT_FALSE(In().WasGamepadButtonPressed(GamepadButton::DpadLeft));
}

// A replay may announce thousands of pads with long names: each is found by
// its id, kept in the order it came, and its name is cut on a character's edge.
TEST_F(InputTest, ManyPadsAreEachFoundByIdAndTheirLongNamesCut) {
  constexpr int kPads = 2000;
  std::string longName = "Pads ";  // then two-byte characters, one of which straddles the cut
  for (std::size_t i = 0; i < InputSystem::kMaxGamepadNameBytes; ++i) longName += "\xC3\xA9";
  // Ids start at 1000 and go up by 7, so an id can't be mistaken for a place in the list. Pads
  // with an odd number are unplugged at once but keep their entry, which is why the size below is
  // still kPads.
  for (int id = 0; id < kPads; ++id) {
    In().QueueGamepadAdded(1000 + 7 * id, id == kPads / 2 ? longName : fmt::format("Pad {}", id));
    if (id % 2) In().QueueGamepadRemoved(1000 + 7 * id);
  }
  World().RunFrames(1);
  ASSERT_EQ(In().Gamepads().size(), static_cast<std::size_t>(kPads));
  for (int id = 0; id < kPads; id += 97)
    EXPECT_EQ(In().Gamepads()[static_cast<std::size_t>(id)].deviceId, 1000 + 7 * id);
  In().ClaimGamepad(1000 + 7 * 1998, 1);
  In().ClaimGamepad(1000 + 7 * 1999, 0);  // unplugged: not claimed
  EXPECT_EQ(In().PlayerGamepad(1), 1000 + 7 * 1998);
  EXPECT_EQ(In().PlayerGamepad(0), -1);
  EXPECT_EQ(In().GamepadOwner(1000 + 7 * 1998), 1);
  EXPECT_EQ(In().GamepadOwner(5), -1) << "an id never seen";
  const std::string& cut = In().Gamepads()[kPads / 2].name;
  EXPECT_LE(cut.size(), InputSystem::kMaxGamepadNameBytes);
  // A cut on a character's edge gives up at most one byte when the characters take two.
  EXPECT_GE(cut.size(), InputSystem::kMaxGamepadNameBytes - 1);
  EXPECT_EQ(cut.substr(0, 5), "Pads ");
  // 0xC3 opens the two-byte character in UTF-8, so a name ending in it would have lost the second
  // half.
  EXPECT_NE(static_cast<unsigned char>(cut.back()), 0xC3) << "no character is cut in half";
}

TEST_F(InputTest, BindingsReadAsNamesAndReboundKeysAreKeptInThePreferences) {
  InputAction& move = Move(0);
  // Names read up, left, down, right, while Composite was given up, down, left, right: W, S, A, D
  // shows as W/A/S/D.
  EXPECT_EQ(move.DisplayString(), "W/A/S/D | Left Stick | D-Pad | OnScreen/Swipe1");
  EXPECT_EQ(In().AddAction("P2", 1).AddBinding(InputBinding::Composite(Key::Up, Key::Down, Key::Left, Key::Right)), 0u);
  EXPECT_EQ(In().FindAction("P2")->Bindings()[0].DisplayName(), "Up Arrow/Left Arrow/Down Arrow/Right Arrow");

  // The settings screen asks for the next key; that press moves nothing.
  Recorder rec(move);
  In().ListenForNextKey([&](Key k) { move.SetBinding(0, InputBinding::Composite(k, Key::K, Key::J, Key::L)); });
  In().QueueKey(Key::I, true);
  In().QueueKey(Key::I, false);
  In().QueueKey(Key::I, true);
  World().RunFrames(1);
  EXPECT_THAT(rec.seen, ElementsAre("P(0,1)")) << "only the second press of I moves";
  In().SaveKeyBindings(World().preferences);
  // The entry is named by action and binding index and keeps the order of Composite, up, down,
  // left, right, unlike the display name I/J/K/L.
  EXPECT_EQ(World().preferences.GetString("Input/Move/0"), "I,K,J,L");

  // A fresh world with default keys takes the saved ones; a damaged entry leaves the default.
  World().preferences.Save();
  Restart();
  World().preferences.SetString("Input/Broken/0", "W,S,Nope,D");
  InputAction& again = Move(0);
  In().AddAction("Broken", 0).AddBinding(InputBinding::Composite(Key::W, Key::S, Key::A, Key::D));
  // The actions and their bindings are made first, since a saved entry replaces the binding at its
  // index. In "W,S,Nope,D" one unknown name spoils the whole entry, not just the left key.
  In().LoadKeyBindings(World().preferences);
  EXPECT_EQ(again.Bindings()[0].DisplayName(), "I/J/K/L");
  EXPECT_EQ(In().FindAction("Broken")->Bindings()[0].DisplayName(), "W/A/S/D");
  EXPECT_TRUE(Logged("not valid"));
}

TEST_F(InputTest, AReboundDpadReadsItsNewButtonsAndIsKeptInThePreferences) {
  InputAction& move = Move(0);
  Recorder rec(move);
  In().QueueGamepadAdded(3, "Pad");
  World().RunFrames(1);
  // The settings screen asks for the next button: it reaches the listener, claims no pad and moves nothing.
  std::vector<std::pair<int, GamepadButton>> heard;
  In().ListenForNextGamepadButton([&](int device, GamepadButton b) { heard.emplace_back(device, b); });
  In().QueueGamepadButton(3, GamepadButton::North, true);
  In().QueueGamepadButton(3, GamepadButton::North, false);
  In().QueueGamepadButton(3, GamepadButton::DpadUp, true);
  World().RunFrames(1);
  // One press uses up the listener, and the release of North is not passed to it.
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0], std::make_pair(3, GamepadButton::North));
  EXPECT_THAT(rec.seen, ElementsAre("P(0,1)")) << "only the d-pad's press moves";
  EXPECT_FALSE(In().WasGamepadButtonPressed(GamepadButton::North));
  In().QueueGamepadButton(3, GamepadButton::DpadUp, false);
  World().RunFrames(1);

  // Index 2 is the d-pad binding made by Move; Buttons takes up, down, left, right.
  move.SetBinding(
      2, InputBinding::Buttons(GamepadButton::North, GamepadButton::South, GamepadButton::West, GamepadButton::East));
  EXPECT_EQ(move.Bindings()[2].DisplayName(), "North Button/West Button/South Button/East Button");
  rec.seen.clear();
  // DpadUp is tried first and leaves no trace, West is now left and North is up, so three presses
  // and three releases give four notes.
  for (GamepadButton b : {GamepadButton::DpadUp, GamepadButton::West, GamepadButton::North}) {
    In().QueueGamepadButton(3, b, true);
    In().QueueGamepadButton(3, b, false);
  }
  World().RunFrames(1);
  EXPECT_THAT(rec.seen, ElementsAre("P(-1,0)", "C", "P(0,1)", "C")) << "the d-pad's own up moves no more";

  In().SaveKeyBindings(World().preferences);
  EXPECT_EQ(World().preferences.GetString("Input/Move/2"), "North Button,South Button,West Button,East Button");
  World().preferences.Save();
  Restart();
  World().preferences.SetString("Input/Broken/0", "North Button,South Button,Nope,East Button");
  InputAction& again = Move(0);
  In().AddAction("Broken", 0).AddBinding(InputBinding::DirectionPad());
  In().LoadKeyBindings(World().preferences);
  EXPECT_EQ(again.Bindings()[2].buttons, (std::array<GamepadButton, 4>{GamepadButton::North, GamepadButton::South,
                                                                       GamepadButton::West, GamepadButton::East}));
  EXPECT_EQ(In().FindAction("Broken")->Bindings()[0].DisplayName(), "D-Pad");
  EXPECT_TRUE(Logged("not valid"));
}

// A minimal on-screen control: it keeps the path in a public field and opens SendValueToControl to
// the test through Send.
class TestSwipe : public OnScreenControl {
 public:
  std::string path = "OnScreen/Swipe1";
  const std::string& ControlPath() const override { return path; }
  void SetControlPath(std::string p) override { path = std::move(p); }
  void Send(Vec2 v) { SendValueToControl(v); }
};

TEST_F(InputTest, OnScreenControlsWriteIntoTheirVirtualControl) {
  Recorder rec(Move(0));
  TestSwipe& swipe = World().CreateObject("knob").AddComponent<TestSwipe>();
  swipe.Send({0.0f, 0.0f});  // a tap: the cleared value first, then straight up
  swipe.Send({0.0f, 1.0f});
  World().RunFrames(1);
  // From here the value goes to a control that Move does not bind, so the action hears nothing;
  // changing the path does not cancel it either.
  swipe.SetControlPath("OnScreen/Other");
  swipe.Send({1.0f, 0.0f});
  World().RunFrames(1);
  EXPECT_THAT(rec.seen, ElementsAre("P(0,1)"));
}

}  // namespace
