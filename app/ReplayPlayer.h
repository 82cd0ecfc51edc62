#pragma once
// Plays a ReplayFile back (--replay): before each frame, the screen and focus
// it had, and its input events queued through the real input queues (the only
// events the input system takes while it replays); then the frame, given the
// real time it was given when recorded. Paced at a multiple of the recorded
// speed, or as fast as it goes.
#include <chrono>
#include <cstdint>

#include "app/ReplayFile.h"
#include "engine/core/Platform.h"
#include "engine/core/Subsystem.h"

namespace engine {
class World;
}

namespace app {

class ReplayPlayer final : public engine::Subsystem {
 public:
  explicit ReplayPlayer(engine::World& world) : world_(world) {}
  int Order() const override { return -1000; }

  // `speed` > 0 paces the frames at that multiple of the recorded pace (within
  // ReplayLimits' speeds); 0 does not wait. A file read by ReplayFile is within its caps.
  void Start(const ReplayFile& file, double speed);
  // Plays every frame left, as fast as it goes (no window needed); the state hash after the last.
  std::uint64_t PlayAll();
  bool HasFrame() const { return FramesLeft() > 0; }
  std::uint64_t FramesLeft() const { return file_->header.frames - played_; }
  // Sets up the next frame and returns the real time to run it with.
  double NextFrame();
  // The state hash after the last frame played.
  std::uint64_t LastHash() const { return lastHash_; }
  void EndFrame() override;

 private:
  void Apply(const ReplayEvent& e);

  engine::World& world_;
  const ReplayFile* file_ = nullptr;
  double speed_ = 0.0;
  std::uint64_t played_ = 0;
  std::size_t nextEvent_ = 0;
  std::size_t deltaRun_ = 0;
  std::uint64_t usedOfRun_ = 0;
  double recordedSeconds_ = 0.0;
  std::chrono::steady_clock::time_point wallStart_;
  std::uint64_t lastHash_ = 0;
  // The screen as recorded; a window would set its own before each frame.
  engine::ScreenState screen_;
  bool focused_ = true;
};

}  // namespace app
