#pragma once
// The local provider's storage: achievements and leaderboard scores in one
// SQLite database, opened once per run.
//
// The file carries its schema version (SQLite's user_version). Every write is
// one transaction, so a failed one (a full disk, a lock held by another
// program) leaves every earlier row as it was. Identifiers and values reach
// SQL only as bound parameters.
//
// A database that cannot be used (its folder cannot be made, it is read-only,
// locked, larger than its cap, or made by a newer version) leaves the store
// closed and the file untouched, with one warning in the log. A damaged one is
// never written over: it is kept aside as "<name>.corrupt" (or
// "<name>.corrupt-2", ...) and a new one is made. So is one that holds
// anything the game does not make itself (a trigger, a view, a virtual or an
// extra table: a replay carries a stranger's database), checked before the
// first write; every connection runs with SQLite's defensive settings, a page
// cap and a time limit per call.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/services/GameServices.h"

namespace SQLite {
class Database;
}

namespace engine {

class LocalServiceStore {
 public:
  static constexpr int kSchemaVersion = 1;
  // The longest one call may keep the database busy before it gives up (a
  // damaged or hostile file), and how often SQLite asks, in its own steps.
  static constexpr std::chrono::milliseconds kWorkTimeLimit{2000};
  static constexpr int kProgressSteps = 1000;

  LocalServiceStore();
  ~LocalServiceStore();
  LocalServiceStore(const LocalServiceStore&) = delete;
  LocalServiceStore& operator=(const LocalServiceStore&) = delete;

  // False, with one warning logged, when the database cannot be used.
  bool Open(const std::filesystem::path& file, int busyTimeoutMs);
  bool IsOpen() const { return db_ != nullptr; }
  const std::filesystem::path& File() const { return file_; }

  // Keeps the best progress; the first report of 100 or more sets the unlock time.
  bool RecordProgress(std::string_view achievementId, double progress, std::int64_t nowMs);
  // The new row's id, or nothing if it could not be written.
  std::optional<std::int64_t> RecordScore(std::string_view leaderboardId, std::int64_t score, std::int64_t nowMs);

  std::optional<GameServices::AchievementState> Achievement(std::string_view achievementId) const;
  std::vector<GameServices::ScoreEntry> TopScores(std::string_view leaderboardId, int count) const;
  std::optional<GameServices::ScoreEntry> ScoreByRow(std::string_view leaderboardId, std::int64_t row) const;
  std::int64_t ScoreCount(std::string_view leaderboardId) const;

  // Caps the database at this many pages, as a full disk would (tests).
  void LimitPages(int pages);

 private:
  bool OpenOnce(bool& damaged, std::string& reason, int busyTimeoutMs);
  bool KeepAside(std::string& keptAs);
  void Close();
  void StartWork() const;
  static int GiveUpWhenLate(void* store);

  std::filesystem::path file_;
  std::unique_ptr<SQLite::Database> db_;
  mutable std::chrono::steady_clock::time_point deadline_;
};

}  // namespace engine
