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
  // The run so far, as a replay of it.
  const ReplayFile& Replay() const { return file_; }

  void ProcessInput() override;
  void EndFrame() override;
  void Consumed(const engine::InputEventRecord& event) override;

 private:
  void SnapshotDataDir();
  std::uint32_t TextIndex(std::string_view text);

  engine::World& world_;
  ReplayFile file_;
  bool started_ = false;
  engine::ScreenState screen_;
  bool focused_ = true;
};

}  // namespace app
