#include "app/ReplaySession.h"

#include <fmt/format.h>
#include <stdlib.h>

#include <system_error>

#include "app/ReplayPlayer.h"
#include "app/ReplayRecorder.h"
#include "engine/core/Core.h"
#include "engine/core/Version.h"

namespace app {

ReplaySession::~ReplaySession() {
  if (replayDataDir_.empty()) return;
  std::error_code ec;
  std::filesystem::remove_all(replayDataDir_, ec);
}

bool ReplaySession::Load(const LaunchOptions& o, std::string& error) {
  recordPath_ = o.record;
  if (o.replay.empty()) return true;
  std::error_code ec;
  const auto size = std::filesystem::file_size(o.replay, ec);
  if (ec || !std::filesystem::is_regular_file(o.replay)) {
    error = fmt::format("cannot read the replay {}: {}", o.replay, ec ? ec.message() : "not a file");
    return false;
  }
  if (size > ReplayFile::kMaxFileBytes) {
    error = fmt::format("the replay {} is too large ({} bytes)", o.replay, size);
    return false;
  }
  const auto text = engine::ReadFile(o.replay);
  if (!text) {
    error = fmt::format("cannot read the replay {}", o.replay);
    return false;
  }
  std::string why;
  replay_ = ReplayFile::Parse(*text, why);
  if (!replay_) {
    error = fmt::format("the replay {} cannot be played: {}", o.replay, why);
    return false;
  }
  if (replay_->header.game != engine::kVersion) {
    error = fmt::format(
        "the replay {} was recorded by lanehop {}; this is lanehop {}, and a replay plays only on the "
        "version that recorded it",
        o.replay, replay_->header.game, engine::kVersion);
    replay_.reset();
    return false;
  }
  return true;
}

bool ReplaySession::AdjustWorldOptions(engine::WorldOptions& wo, std::string& error) {
  if (!replay_) return true;
  wo.seed = replay_->header.seed;
  wo.clockEpochMs = replay_->header.clockEpochMs;
  std::error_code ec;
  std::string pattern = (std::filesystem::temp_directory_path(ec) / "lanehop-replay-XXXXXX").string();
  if (ec || !mkdtemp(pattern.data())) {
    error = "cannot make a data directory for the replay";
    return false;
  }
  replayDataDir_ = pattern;
  for (const auto& [name, bytes] : replay_->header.dataFiles) {
    try {
      engine::WriteFileAtomic(replayDataDir_ / name, bytes);
    } catch (const std::exception& e) {
      error = fmt::format("cannot set up the replay's data: {}", e.what());
      return false;
    }
  }
  wo.dataDir = replayDataDir_;
  return true;
}

void ReplaySession::Attach(engine::World& world, const LaunchOptions& o, const std::string& scene, std::uint32_t seed) {
  if (replay_) {
    player_ = &world.GetSubsystem<ReplayPlayer>();
    const double speed = o.replaySpeed > 0.0 ? o.replaySpeed : (o.headless || o.Offscreen() ? 0.0 : 1.0);
    player_->Start(*replay_, speed);
    engine::Log::Info(fmt::format("Replaying {} ({} frames, {} input records) at {}", o.replay, replay_->header.frames,
                                  replay_->events.size(),
                                  speed > 0.0 ? fmt::format("{}x the recorded pace", speed) : "full speed"));
    return;
  }
  if (recordPath_.empty()) return;
  recorder_ = &world.GetSubsystem<ReplayRecorder>();
  recorder_->Start({.game = engine::kVersion,
                    .seed = seed,
                    .clockEpochMs = world.time.clockEpochMs,
                    .device = o.device,
                    .scene = scene});
  engine::Log::Info("Recording the run to " + recordPath_);
}

std::optional<std::uint64_t> ReplaySession::LastFrameHash() const {
  if (player_) return player_->LastHash();
  if (recorder_) return recorder_->Replay().header.endHash;
  return std::nullopt;
}

bool ReplaySession::Finish(std::string& error) {
  if (player_) {
    const std::uint64_t recorded = replay_->header.endHash;
    if (player_->LastHash() == recorded) return true;
    error =
        fmt::format("the replay ended in another state than the recorded run (state hash {:016x}, recorded {:016x})",
                    player_->LastHash(), recorded);
    return false;
  }
  if (!recorder_) return true;
  const ReplayFile& file = recorder_->Replay();
  if (file.header.frames == 0) {
    error = "no frame was run: nothing to record";
    return false;
  }
  try {
    engine::WriteFileAtomic(recordPath_, file.Serialize());
  } catch (const std::exception& e) {
    error = fmt::format("cannot write the replay: {}", e.what());
    return false;
  }
  engine::Log::Info(fmt::format("Recorded {} frames and {} input records to {}", file.header.frames, file.events.size(),
                                recordPath_));
  return true;
}

}  // namespace app
