/*
 * Ties one run of the game to a replay or a recording. Load comes first, AdjustWorldOptions before
 * the world is made, Attach once it exists and Finish after the last frame. A loaded replay takes
 * precedence: Attach starts the player and returns, and Finish then compares hashes instead of
 * writing a file. Player and recorder come from the world and are held as plain pointers, so the
 * world must still exist in Finish and LastFrameHash; the player in turn reads replay_, which must
 * stay in place while it plays.
 */
#include "app/ReplaySession.h"

#include <fmt/format.h>

#include <fstream>
#include <system_error>

#include "app/ReplayLimits.h"
#include "app/ReplayPlayer.h"
#include "app/ReplayRecorder.h"
#include "engine/core/Core.h"
#include "engine/core/Version.h"

namespace app {

bool ReplaySession::Load(const LaunchOptions& o, std::string& error) {
  recordPath_ = o.record;
  std::error_code ec;
  // Done with or without a replay to play; Attach logs the count.
  staleDataDirsRemoved_ = ReplayDataDir::RemoveStale(std::filesystem::temp_directory_path(ec));
  if (o.replay.empty()) return true;
  const auto size = std::filesystem::file_size(o.replay, ec);
  // The second check can throw, but is reached only if the size could be read. It turns away what
  // has a size but is no regular file.
  if (ec || !std::filesystem::is_regular_file(o.replay)) {
    error = fmt::format("cannot read the replay {}: {}", o.replay, ec ? ec.message() : "not a file");
    return false;
  }
  // Checked before opening, so an oversized file is refused without being read.
  if (size > ReplayLimits::kMaxFileBytes) {
    error = fmt::format("the replay {} is too large: {} bytes, more than the {} MiB a replay may take", o.replay, size,
                        ReplayLimits::kMaxFileBytes >> 20);
    return false;
  }
  std::ifstream in(o.replay, std::ios::binary);
  if (!in) {
    error = fmt::format("cannot read the replay {}", o.replay);
    return false;
  }
  std::string why;
  replay_ = ReplayFile::Read(in, why);
  if (!replay_) {
    error = fmt::format("the replay {} cannot be played: {}", o.replay, why);
    return false;
  }
  if (replay_->header.game != engine::kVersion) {
    error = fmt::format(
        "the replay {} was recorded by lanehop {}; this is lanehop {}, and a replay plays only on the "
        "version that recorded it",
        o.replay, replay_->header.game, engine::kVersion);
    // Without this, Replaying() and the other methods that test replay_ would treat the refused
    // replay as loaded.
    replay_.reset();
    return false;
  }
  return true;
}

// Seed and clock must be the recorded ones for the world to run the same way. The folder is kept
// as a member because the world's options refer to its path.
bool ReplaySession::AdjustWorldOptions(engine::WorldOptions& wo, std::string& error) {
  if (!replay_) return true;
  wo.seed = replay_->header.seed;
  wo.clockEpochMs = replay_->header.clockEpochMs;
  auto dir = ReplayDataDir::Make(replay_->header.dataFiles, error);
  if (!dir) return false;
  replayDataDir_.emplace(std::move(*dir));
  wo.dataDir = replayDataDir_->Path();
  return true;
}

void ReplaySession::Attach(engine::World& world, const LaunchOptions& o, const std::string& scene, std::uint32_t seed) {
  if (staleDataDirsRemoved_ > 0) {
    engine::Log::Info(
        fmt::format("Removed {} replay data folders left behind by runs that were cut short", staleDataDirsRemoved_));
  }
  if (replay_) {
    player_ = &world.GetSubsystem<ReplayPlayer>();
    // A speed given on the command line wins, even headless. Otherwise a headless or offscreen run
    // does not wait, and one in a window plays at the recorded pace.
    const double speed = o.replaySpeed > 0.0 ? o.replaySpeed : (o.headless || o.Offscreen() ? 0.0 : 1.0);
    player_->Start(*replay_, speed);
    engine::Log::Info(fmt::format("Replaying {} ({} frames, {} input records) at {}", o.replay, replay_->header.frames,
                                  replay_->events.size(),
                                  speed > 0.0 ? fmt::format("{}x the recorded pace", speed) : "full speed"));
    // A record path given along with a replay is not used.
    return;
  }
  if (recordPath_.empty()) return;
  Record(world, o, scene, seed);
  engine::Log::Info("Recording the run to " + recordPath_);
}

ReplayRecorder& ReplaySession::Record(engine::World& world, const LaunchOptions& o, const std::string& scene,
                                      std::uint32_t seed) {
  // A second call must not reach Start, which would empty the recording made so far; its arguments
  // are ignored.
  if (recorder_) return *recorder_;
  recorder_ = &world.GetSubsystem<ReplayRecorder>();
  recorder_->Start({.game = engine::kVersion,
                    .seed = seed,
                    .clockEpochMs = world.time.clockEpochMs,
                    .device = o.device,
                    .scene = scene});
  return *recorder_;
}

// Empty when the run is neither played back nor recorded.
std::optional<std::uint64_t> ReplaySession::LastFrameHash() const {
  if (player_) return player_->LastHash();
  if (recorder_) return recorder_->LastHash();
  return std::nullopt;
}

bool ReplaySession::Finish(std::string& error) {
  if (player_) {
    const std::uint64_t recorded = replay_->header.endHash;
    // A replay stopped early is compared too, with the hash of the last frame it reached.
    if (player_->LastHash() == recorded) return true;
    error =
        fmt::format("the replay ended in another state than the recorded run (state hash {:016x}, recorded {:016x})",
                    player_->LastHash(), recorded);
    return false;
  }
  if (!recorder_ || recordPath_.empty()) return true;  // recorded for the online services only
  const ReplayFile& file = recorder_->Replay();
  if (file.header.frames == 0) {
    error = "no frame was run: nothing to record";
    return false;
  }
  // Serialize runs inside the try as well, so an exception from it also becomes an error sentence.
  try {
    engine::WriteFileAtomic(recordPath_, file.Serialize(), engine::AtomicFile::Folder::MustExist);
  } catch (const std::exception& e) {
    error = fmt::format("cannot write the replay: {}", e.what());
    return false;
  }
  engine::Log::Info(fmt::format("Recorded {} frames and {} input records to {}", file.header.frames, file.events.size(),
                                recordPath_));
  return true;
}

}  // namespace app
