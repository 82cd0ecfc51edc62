#pragma once
// The game's online data, over the primary (writes) and a replica (the
// board's reads): players, verified matches, each player's best score per
// board, achievements, and the counts behind the limits that hold across
// servers (submissions per player, new players per address).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "server/Database.h"
#include "server/ReplayCheck.h"

namespace server {

struct BoardEntry {
  std::int64_t rank = 0;
  std::string player;
  std::int64_t score = 0;
  std::int64_t achievedAtMs = 0;
};

struct AchievementEntry {
  std::string id;
  double progress = 0.0;
  std::int64_t unlockedAtMs = 0;  // 0 while locked
};

enum class MatchOutcome { Accepted, Repeated, AlreadyCounted };

class Store {
 public:
  Store(ConnectionPool& primary, ConnectionPool& replica) : primary_(primary), replica_(replica) {}

  // A new player: its id and the secret, given once and kept only hashed.
  std::pair<std::string, std::string> CreatePlayer();
  bool CheckPlayer(const std::string& id, const std::string& secret);

  // Counts a submission attempt; false when the player is past `perMinute` this minute.
  bool CountAttempt(const std::string& player, int perMinute);
  // Counts a new player made from `address`; false when it is past `perMinute` this minute.
  bool CountNewPlayer(const std::string& address, int perMinute);

  // The score a submission was accepted with, if it was (a retry needs no second verification).
  std::optional<std::int64_t> FindSubmission(const std::string& player, const std::string& submission);
  // Keeps a verified match once: a repeated submission id gives back what it
  // gave the first time (`score` is set to the stored one).
  MatchOutcome RecordMatch(const std::string& player, const std::string& submission, const std::string& board,
                           const ReplayVerdict& verdict, std::int64_t& score);
  // Progress never goes back; 100 or more unlocks.
  void RecordProgress(const std::string& player, const std::string& achievement, double progress);

  std::vector<BoardEntry> Top(const std::string& board, int count);
  // The player's entry with up to `around` entries on each side; empty if it has none.
  std::vector<BoardEntry> Around(const std::string& board, const std::string& player, int around);
  std::vector<AchievementEntry> Achievements(const std::string& player);

 private:
  ConnectionPool& primary_;
  ConnectionPool& replica_;
};

}  // namespace server
