#pragma once
// The replay side of one run of the game: recording it (--record FILE) or
// playing one back (--replay FILE), or neither.
//
// A replay is read and checked whole before the world is made: one from
// another version of lanehop, a damaged one or one past a cap of ReplayLimits
// is refused with a sentence (exit code 2) and nothing of it is played. It
// plays in a data directory of its own (ReplayDataDir), made from the files the
// recorded run started with, so the player's own saves are neither read nor changed.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "app/LaunchOptions.h"
#include "app/ReplayDataDir.h"
#include "app/ReplayFile.h"

namespace engine {
class World;
struct WorldOptions;
}  // namespace engine

namespace app {

class ReplayPlayer;
class ReplayRecorder;

class ReplaySession {
 public:
  ReplaySession() = default;
  ReplaySession(const ReplaySession&) = delete;
  ReplaySession& operator=(const ReplaySession&) = delete;

  // Reads --replay's file, if any: false with `error` when it cannot be played.
  // First removes the data directories that replays cut short left behind.
  bool Load(const LaunchOptions& o, std::string& error);
  bool Replaying() const { return replay_.has_value(); }
  bool Recording() const { return recorder_ != nullptr; }
  // The device and scene to start with: the replay's, else the command line's.
  std::string Device(const LaunchOptions& o) const { return replay_ ? replay_->header.device : o.device; }
  std::string Scene(std::string chosen) const { return replay_ ? replay_->header.scene : std::move(chosen); }
  // The replay's seed, local clock and data directory (a fresh one, with its files).
  bool AdjustWorldOptions(engine::WorldOptions& wo, std::string& error);

  // Before the first scene opens: starts the recording (of a world made with `seed`), or the playing.
  void Attach(engine::World& world, const LaunchOptions& o, const std::string& scene, std::uint32_t seed);
  // Records the run from here on, also without --record (the online services send it with each score).
  ReplayRecorder& Record(engine::World& world, const LaunchOptions& o, const std::string& scene, std::uint32_t seed);
  ReplayPlayer* Player() const { return player_; }
  // The frames to run: the replay's, else -1.
  std::int64_t Frames() const { return replay_ ? static_cast<std::int64_t>(replay_->header.frames) : -1; }
  // The state hash after the last frame, while recording or replaying.
  std::optional<std::uint64_t> LastFrameHash() const;

  // After the run: writes the recording; tells whether a replay ended as recorded.
  // False with `error` (exit code 1) if the file cannot be written or the replay went another way.
  bool Finish(std::string& error);

 private:
  std::optional<ReplayFile> replay_;
  std::optional<ReplayDataDir> replayDataDir_;
  int staleDataDirsRemoved_ = 0;
  std::string recordPath_;
  ReplayRecorder* recorder_ = nullptr;
  ReplayPlayer* player_ = nullptr;
};

}  // namespace app
