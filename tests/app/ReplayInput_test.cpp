// A run's input recorded from the input step and played back through the real
// queues: every kind of event, in the order the step carried it out, with the
// screen and focus changes between frames; while a replay plays, nothing else
// gets in.
#include <fmt/format.h>
#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

#include "app/ReplayFile.h"
#include "app/ReplayPlayer.h"
#include "app/ReplayRecorder.h"
#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// What one run leaves to compare: the recorded and the replayed run each fill one, and their notes
// have to match line for line.
struct InputRun {
  std::unique_ptr<World> world;
  std::vector<std::string> notes;  // the action's notifications and the focus changes, in order
};

// A world with one action read by every kind of device, noting what it hears.
InputRun MakeRun(const std::filesystem::path& dataDir) {
  InputRun run;
  // Seed and options are the same for both runs, so a difference in the notes can only come from
  // how the input reached the world.
  run.world = std::make_unique<World>(WorldOptions{.dataDir = dataDir, .seed = 5, .echoLog = false});
  InputAction& move = run.world->GetSubsystem<InputSystem>().AddAction("Move", 0);
  move.AddBinding(InputBinding::Composite(Key::W, Key::S, Key::A, Key::D));
  move.AddBinding(InputBinding::StickDirection(GamepadStick::Left));
  move.AddBinding(InputBinding::Button(GamepadButton::South));
  // The same path that FeedFrame writes to in frame 3; a write to another path would not move this
  // action.
  move.AddBinding(InputBinding::Control("OnScreen/Swipe1"));
  move.Enable();
  auto* notes = &run.notes;
  move.performed.Join([notes](const InputContext& c) {
    // The frame count is part of each note, so an event played back with the right value but a
    // frame late still fails the comparison.
    notes->push_back(fmt::format("P {} {} {}", c.ReadValue().x, c.ReadValue().y, Time::FrameCount()));
  });
  move.canceled.Join([notes](const InputContext&) { notes->push_back(fmt::format("C {}", Time::FrameCount())); });
  run.world->application.onFocusChanged.Join(
      [notes](bool focused) { notes->push_back(fmt::format("F {} {}", focused, Time::FrameCount())); });
  run.world->GetSubsystem<UiSystem>();
  return run;
}

// What the window would feed before each of eight frames, as a player would.
void FeedFrame(World& world, int frame) {
  auto& input = world.GetSubsystem<InputSystem>();
  auto& ui = world.GetSubsystem<UiSystem>();
  switch (frame) {
    case 1:
      // Down and up fall in the same frame. A recording of the keys' state at the end of each
      // frame would miss this press, so both events have to be kept, in order.
      input.QueueKey(Key::W, true);
      input.QueueKey(Key::W, false);
      break;
    case 2:
      input.QueueGamepadAdded(3, "Pad with a long name");
      input.QueueGamepadButton(3, GamepadButton::South, true);
      // 0.8125 is 13/16, which a float holds exactly.
      input.QueueGamepadAxis(3, GamepadAxis::LeftX, 0.8125f);
      break;
    case 3:
      input.QueueControlWrite("OnScreen/Swipe1", Vec2(0.0f, 1.0f));
      ui.QueuePointer(0, PointerPhase::Down, Vec2(10.5f, 20.25f));
      ui.QueuePointer(0, PointerPhase::Move, Vec2(40.0f, 20.25f));
      break;
    case 4:
      ui.QueuePointer(0, PointerPhase::Up, Vec2(40.0f, 22.0f));
      input.QueueFocusLost();
      break;
    case 5:
      // Size and focus are set directly and not through a queue, so they take effect between two
      // frames and the recorder has to notice them there.
      world.screen.SetSize(800, 600);
      Application::SetFocused(false);
      break;
    case 6:
      Application::SetFocused(true);
      // The pad goes while its button and stick are still held: no release for either is queued in
      // any frame.
      input.QueueGamepadRemoved(3);
      break;
    default:
      // Frames 7 and 8 both come here, so the second press of D arrives with no release between
      // them.
      input.QueueKey(Key::D, true);
      break;
  }
}

// Compares the input records and the texts they point to, with floats compared exactly. Header and
// frame times are left to the caller, and of a screen record only the width is looked at.
bool SameEvents(const app::ReplayFile& a, const app::ReplayFile& b) {
  // The sizes are compared first because the loop indexes both lists by the length of the first.
  if (a.events.size() != b.events.size() || a.texts != b.texts) return false;
  for (std::size_t i = 0; i < a.events.size(); ++i) {
    const auto &x = a.events[i], &y = b.events[i];
    if (x.frame != y.frame || x.kind != y.kind || x.input != y.input || x.code != y.code || x.down != y.down ||
        x.device != y.device || x.value != y.value || x.text != y.text || x.screen.width != y.screen.width) {
      return false;
    }
  }
  return true;
}

TEST(ReplayInputTest, EveryKindOfEventPlaysBackInTheOrderItWasCarriedOut) {
  testing_support::TempDir dir;
  constexpr int kFrames = 8;
  // Six runs of equal times: 0.016, 0.017, 0.0165, 0.05, then 0.016 three times, then 0.3. The
  // first 0.016 is not joined to the later three, since only neighbours share a record.
  const double frameTimes[kFrames] = {0.016, 0.017, 0.0165, 0.05, 0.016, 0.016, 0.016, 0.3};

  InputRun recorded = MakeRun(dir.Path());
  auto& recorder = recorded.world->GetSubsystem<app::ReplayRecorder>();
  recorder.Start({.game = "test", .seed = 5});
  for (int f = 1; f <= kFrames; ++f) {
    FeedFrame(*recorded.world, f);
    recorded.world->Frame(frameTimes[f - 1]);
  }
  const double recordedClock = recorded.world->time.realTime;
  std::string error;
  // The replay goes through its text form and back, so what is played below is what a file would
  // give, not the recorder's own objects.
  const auto file = app::ReplayFile::Parse(recorder.Replay().Serialize(), error);
  ASSERT_TRUE(file) << error;
  // The recorder reference points into this world and ends with it, which is why the clock and the
  // parsed file were taken out first. Time::FrameCount and Application::SetFocused are called
  // without naming a world, so the two runs are kept from overlapping.
  recorded.world.reset();
  ASSERT_EQ(file->header.frames, static_cast<std::uint64_t>(kFrames));
  EXPECT_EQ(file->deltas.size(), 6u) << "equal frame times in a row share one record";

  InputRun replayed = MakeRun(dir.Path());
  // A second recorder listens while the replay plays; its records show what was really carried out
  // and are compared with the file's.
  auto& rerecorder = replayed.world->GetSubsystem<app::ReplayRecorder>();
  rerecorder.Start({.game = "test", .seed = 5});
  auto& player = replayed.world->GetSubsystem<app::ReplayPlayer>();
  player.Start(*file, 0.0);
  while (player.HasFrame()) {
    // The window's own events while a replay plays are dropped: the replay holds them all.
    replayed.world->GetSubsystem<InputSystem>().QueueKey(Key::A, true);
    // Neither key A nor pointer 1 occurs in the recording, so if either got in, the second
    // recorder would hold an extra event. A is also bound to the action and could change the
    // notes.
    replayed.world->GetSubsystem<UiSystem>().QueuePointer(1, PointerPhase::Down, Vec2(1.0f));
    replayed.world->Frame(player.NextFrame());
  }
  EXPECT_EQ(replayed.world->time.realTime, recordedClock) << "the frame times are given back bit for bit";
  EXPECT_EQ(replayed.world->screen.width, 800);
  EXPECT_TRUE(SameEvents(*file, rerecorder.Replay())) << rerecorder.Replay().Serialize();
  // Two empty lists would be equal as well, so the two checks that follow make sure the recorded
  // run really noted something.
  EXPECT_EQ(replayed.notes, recorded.notes);
  // Focus is dropped while frame 5 is being fed, before that frame runs, so the count in the note
  // is still 4.
  EXPECT_THAT(recorded.notes, testing::Contains(testing::StartsWith("F false 4")));
  EXPECT_GE(recorded.notes.size(), 6u);
}

TEST(ReplayInputTest, AFileReadsBackToTheSameRecords) {
  app::ReplayFile file;
  // Values that a careless reader or writer would spoil: an end hash too large for a signed 64-bit
  // number, a clock too large for 32 bits, and a data file of a zero byte and 0xff. That file's
  // length is given as 2 because the zero byte would otherwise end the string.
  file.header = {.game = "9.9.9",
                 .seed = 42,
                 .clockEpochMs = 1767052800123,
                 .device = "phone",
                 .scene = "S",
                 .frames = 3,
                 .endHash = 0xfedcba9876543210ull,
                 .dataFiles = {{"123.save", std::string("\0\xff", 2)}, {"preferences.json", "{\"a\": 1}\n"}}};
  // The counts add up to the header's frames, 2 + 1 = 3. One third has no exact decimal form, so
  // it returns unchanged only if enough digits are written.
  file.deltas = {{0.1, 2}, {1.0 / 3.0, 1}};
  // An event's text field is an index into this list: the pad added below has text 0, the control
  // write text 1. The quotes in the first have to be escaped in the file.
  file.texts = {"Pad \"one\"", "OnScreen/Swipe1"};
  ScreenState phone;
  phone.SetSize(1080, 2340);
  phone.safeArea = {0.0f, 63.5f, 1080.0f, 2200.25f};
  phone.isMobile = true;
  phone.orientation = ScreenOrientation::Portrait;
  using K = InputEventKind;
  // Fields left out keep their defaults, and the records stand in frame order. Negative device
  // numbers and values such as 1e-7 check signs and exponents.
  file.events = {{.frame = 1, .kind = app::ReplayEvent::Kind::Screen, .screen = phone},
                 {.frame = 1, .kind = app::ReplayEvent::Kind::Focus, .down = false},
                 {.frame = 1, .input = K::PadAdded, .device = -7, .text = 0},
                 {.frame = 2, .input = K::PadAxis, .code = 1, .device = -7, .value = {-0.1f, 0.0f}},
                 {.frame = 2, .input = K::ControlWrite, .value = {1e-7f, -3.5f}, .text = 1},
                 {.frame = 3, .input = K::Pointer, .code = 2, .device = 4, .value = {1279.5f, 0.0f}},
                 {.frame = 3, .input = K::Key, .code = static_cast<std::uint8_t>(Key::F12), .down = true},
                 {.frame = 3, .input = K::PadButton, .code = 14, .down = true, .device = 2},
                 {.frame = 3, .input = K::FocusLost},
                 {.frame = 3, .input = K::PadRemoved, .device = 2}};
  const std::string text = file.Serialize();
  std::string error;
  const auto back = app::ReplayFile::Parse(text, error);
  ASSERT_TRUE(back) << error << "\n" << text;
  // Writing the parsed file again must give the same text, which also covers written fields that
  // SameEvents passes over.
  EXPECT_EQ(back->Serialize(), text);
  EXPECT_TRUE(SameEvents(*back, file));
  EXPECT_EQ(back->header.dataFiles, file.header.dataFiles);
  EXPECT_EQ(back->events[0].screen.safeArea, phone.safeArea);
  EXPECT_EQ(back->deltas[1].seconds, 1.0 / 3.0);
}

}  // namespace
