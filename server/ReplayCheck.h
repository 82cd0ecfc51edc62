#pragma once
// Plays a submitted replay headless, as `lanehop --headless --replay` does,
// and reads from the replayed game what it reported to the game services: the
// score its game-over screen sent to the leaderboard and the achievement
// progress it sent along the way. The score that counts is the last one the
// replayed game reported, never a number the sender claims.
//
// It runs in a child process of the server (`lanehop-server verify FILE`):
// the engine keeps one world per process, and a hostile replay's cost stays
// within the limits the server puts on the child.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace server {

struct ReplayVerdict {
  bool ok = false;
  std::string reason;  // why it was refused, when not ok
  std::int64_t score = 0;
  std::uint64_t scoreFrame = 0;  // the frame the score was reported in: the match's identity in its run
  std::uint32_t seed = 0;
  std::int64_t clockEpochMs = 0;
  std::uint64_t frames = 0;
  std::vector<std::pair<std::string, double>> progress;  // achievement, best progress reported

  std::string ToJson() const;
  static std::optional<ReplayVerdict> FromJson(const std::string& text);
};

// Plays the replay file of `leaderboardId`'s match; refused if it does not end
// as recorded or reports no score to that leaderboard.
ReplayVerdict CheckReplay(const std::filesystem::path& file, const std::string& leaderboardId);

}  // namespace server
