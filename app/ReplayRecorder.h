#pragma once
// Records a run into a ReplayFile as it is played (--record): each frame's
// real time, the screen and focus changes before it, and the input events its
// input step carries out, from the input system's tape. Made by the world
// (World::GetSubsystem) and started before the first scene opens.
#include <filesystem>

#include "app/ReplayFile.h"
#include "engine/core/Subsystem.h"
#include "engine/input/InputTape.h"

namespace engine {
class World;
}

namespace app {

class ReplayRecorder final : public engine::Subsystem, public engine::InputTape {
 public:
  explicit ReplayRecorder(engine::World& world) : world_(world) {}
  ~ReplayRecorder() override;
  int Order() const override { return -1000; }  // before the input system takes its events

  // Keeps the data directory's files as they are now and listens from the next frame on.
  void Start(ReplayHeader header);
  bool Started() const { return started_; }
  // The run so far, as a replay of it: up to ReplayLimits' caps, where recording stops.
  const ReplayFile& Replay() const { return file_; }
  // The state hash after the last frame run, recorded or not.
  std::uint64_t LastHash() const { return lastHash_; }

  void ProcessInput() override;
  void EndFrame() override;
  void Consumed(const engine::InputEventRecord& event) override;

 private:
  void SnapshotDataDir();
  std::uint32_t TextIndex(std::string_view text);
  bool Full(double frameSeconds) const;  // a frame of this time would pass a cap
  void StopAtCap();
  void DropFrame();  // forgets the frame being recorded

  engine::World& world_;
  ReplayFile file_;
  bool started_ = false;
  bool full_ = false;       // a cap was reached: nothing more is recorded
  bool recording_ = false;  // the current frame is being recorded
  double recordedSeconds_ = 0.0;
  std::uint64_t lastHash_ = 0;
  engine::ScreenState screen_;
  bool focused_ = true;
};

}  // namespace app
