/*
 * Drives a world through a recorded run, one frame for each NextFrame call. The position in the
 * event list, the current run of equal frame times and the number of frames played advance
 * together. Apply either keeps an event's screen or focus for NextFrame to write into the world,
 * or queues it as input; EndFrame then hashes the finished frame. Start must come first, since the
 * frame methods read the file through a pointer it sets, and the file must outlive the playing.
 */
#include "app/ReplayPlayer.h"

#include <algorithm>
#include <thread>

#include "app/ReplayLimits.h"
#include "app/StateHash.h"
#include "engine/core/Core.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/UiSystem.h"

namespace app {

using engine::InputEventKind;

void ReplayPlayer::Start(const ReplayFile& file, double speed) {
  file_ = &file;
  // A speed of 5000 becomes 1000 and 0.001 becomes 0.01; zero or less turns the waiting off.
  speed_ = speed > 0.0 ? std::clamp(speed, ReplayLimits::kMinSpeed, ReplayLimits::kMaxSpeed) : 0.0;
  world_.GetSubsystem<engine::InputSystem>().SetReplaying(true);
  wallStart_ = std::chrono::steady_clock::now();
}

double ReplayPlayer::NextFrame() {
  // This runs before the frame, while the recorder stamps events with the count it sees during the
  // frame, hence the + 1.
  const std::uint64_t frame = world_.time.frameCount + 1;
  ++played_;
  engine::InputSystem& input = world_.GetSubsystem<engine::InputSystem>();
  input.Inject([&] {
    const auto& events = file_->events;
    for (; nextEvent_ < events.size() && events[nextEvent_].frame <= frame; ++nextEvent_) Apply(events[nextEvent_]);
  });
  // Recorded from a fresh world's screen and focus on (the recorder's first records say where the run's differed).
  world_.screen = screen_;
  if (world_.application.hasFocus != focused_) engine::Application::SetFocused(focused_);
  const ReplayDeltaRun& run = file_->deltas[deltaRun_];
  // A run of 3 frames serves three calls; the third moves on to the next run.
  if (++usedOfRun_ == run.count) {
    ++deltaRun_;
    usedOfRun_ = 0;
  }
  recordedSeconds_ += run.seconds;
  if (speed_ > 0.0) {
    // The deadline is counted from the start, so a late wake-up does not add to later ones: at
    // speed 2, recorded second 30 is due 15 s after Start.
    std::this_thread::sleep_until(wallStart_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                   std::chrono::duration<double>(recordedSeconds_ / speed_)));
  }
  return run.seconds;
}

std::uint64_t ReplayPlayer::PlayAll() {
  while (HasFrame()) world_.Frame(NextFrame());
  return lastHash_;
}

// Screen and focus are just stored here; NextFrame writes them once the frame's events are
// through, so the last of several wins.
void ReplayPlayer::Apply(const ReplayEvent& e) {
  if (e.kind == ReplayEvent::Kind::Screen) {
    screen_ = e.screen;
    return;
  }
  if (e.kind == ReplayEvent::Kind::Focus) {
    focused_ = e.down;
    return;
  }
  engine::InputSystem& input = world_.GetSubsystem<engine::InputSystem>();
  // Looked up on demand, because the recorder sets a text index for PadAdded and ControlWrite
  // alone.
  const auto text = [&] { return file_->texts[e.text]; };
  switch (e.input) {
    case InputEventKind::Key:
      input.QueueKey(static_cast<engine::Key>(e.code), e.down);
      break;
    case InputEventKind::PadAdded:
      input.QueueGamepadAdded(e.device, text());
      break;
    case InputEventKind::PadRemoved:
      input.QueueGamepadRemoved(e.device);
      break;
    case InputEventKind::PadButton:
      input.QueueGamepadButton(e.device, static_cast<engine::GamepadButton>(e.code), e.down);
      break;
    case InputEventKind::PadAxis:
      input.QueueGamepadAxis(e.device, static_cast<engine::GamepadAxis>(e.code), e.value.x);
      break;
    case InputEventKind::ControlWrite:
      input.QueueControlWrite(text(), e.value);
      break;
    case InputEventKind::FocusLost:
      input.QueueFocusLost();
      break;
    case InputEventKind::Pointer:
      world_.GetSubsystem<engine::UiSystem>().QueuePointer(e.device, static_cast<engine::PointerPhase>(e.code),
                                                           e.value);
      break;
  }
}

void ReplayPlayer::EndFrame() {
  if (file_) lastHash_ = StateHash(world_);
}

}  // namespace app
