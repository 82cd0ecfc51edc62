/*
 * Keeps players, matches, best scores, achievements and rate counts in PostgreSQL. Each method
 * runs its SQL in one transaction inside ConnectionPool::With and copies the results out through
 * captured variables. Writes, and the reads that must see the newest rows, go to the primary;
 * board and achievement listings go to the replica and may lag a little behind. RecordMatch is the
 * centre: it stores a match once and, in the same transaction, updates the best score and
 * achievements that the listings read.
 */
#include "server/Store.h"

#include <fmt/format.h>
#include <pqxx/pqxx>

#include "server/Secrets.h"

namespace server {

namespace {
// Sizes in bytes; as hex text each is twice as long, so an id has 32 digits and a secret 64.
constexpr std::size_t kIdBytes = 16;
constexpr std::size_t kSecretBytes = 32;
constexpr std::size_t kSaltBytes = 16;
constexpr const char* kEpochMs = "(extract(epoch from achieved_at) * 1000)::bigint";

// Progress only rises and the first unlock time stays. After 40, a report of 100 stores 100 and
// sets unlocked_at; a later 60 changes neither. Below 100 the CASE yields NULL, which COALESCE
// passes over. The caller commits.
void UpsertProgress(pqxx::work& w, const std::string& player, const std::string& achievement, double progress) {
  w.exec_params(
      "INSERT INTO achievements (player_id, achievement, progress, unlocked_at) "
      "VALUES ($1, $2, $3::float8, CASE WHEN $3::float8 >= 100 THEN now() END) "
      "ON CONFLICT (player_id, achievement) DO UPDATE SET "
      "progress = GREATEST(achievements.progress, EXCLUDED.progress), "
      "unlocked_at = COALESCE(achievements.unlocked_at, EXCLUDED.unlocked_at)",
      player, achievement, progress);
}

// Expects the columns player, score and time in milliseconds, already in board order. Ranks simply
// count up from firstRank, so equal scores still get different ranks.
std::vector<BoardEntry> Entries(const pqxx::result& r, std::int64_t firstRank) {
  std::vector<BoardEntry> out;
  for (const auto& row : r) {
    out.push_back({firstRank++, row[0].as<std::string>(), row[1].as<std::int64_t>(), row[2].as<std::int64_t>()});
  }
  return out;
}
}  // namespace

// The values are drawn outside the work, so a rerun on a new connection inserts the same player.
// The secret itself is not stored; it is returned only once the commit has succeeded.
std::pair<std::string, std::string> Store::CreatePlayer() {
  const std::string id = RandomHex(kIdBytes);
  const std::string secret = RandomHex(kSecretBytes);
  const std::string salt = RandomHex(kSaltBytes);
  primary_.With([&](pqxx::connection& c) {
    pqxx::work w(c);
    w.exec_params("INSERT INTO players (id, salt, secret_hash) VALUES ($1, $2, $3)", id, salt, HashSecret(salt, secret));
    w.commit();
  });
  return {id, secret};
}

bool Store::CheckPlayer(const std::string& id, const std::string& secret) {
  // Malformed credentials are turned away here without costing a database query.
  if (!IsHex(id, kIdBytes * 2) || !IsHex(secret, kSecretBytes * 2)) return false;
  std::optional<std::pair<std::string, std::string>> stored;
  // The replica may not have a new player yet: sign-in reads the primary.
  primary_.With([&](pqxx::connection& c) {
    pqxx::read_transaction t(c);
    const auto r = t.exec_params("SELECT salt, secret_hash FROM players WHERE id = $1", id);
    if (!r.empty()) stored.emplace(r[0][0].as<std::string>(), r[0][1].as<std::string>());
  });
  // An unknown id costs the same hash as a known one.
  const std::string salt = stored ? stored->first : std::string(kSaltBytes * 2, '0');
  const bool same = SameSecretHash(HashSecret(salt, secret), stored ? stored->second : std::string(64, 'x'));
  return stored && same;
}

namespace {
// Counts one more for `key` in a table of (key, minute, count) rows; true
// while the count over a sliding minute is at most `perMinute`: this
// minute's count and the share of the last one's that still falls within
// the past sixty seconds. The key's older rows go. `table` and `column` are
// this file's own names, never a request's.
bool CountInSlidingMinute(ConnectionPool& pool, const char* table, const char* column, const std::string& key,
                          int perMinute) {
  bool allowed = false;
  pool.With([&](pqxx::connection& c) {
    pqxx::work w(c);
    // Fifteen seconds into a minute, with 7 tries now and 8 in the last minute, the result is 7 +
    // 8 * 0.75 = 13, which is over a limit of 12. The new count must come from RETURNING, because
    // the outer SELECT sees the table as it was before the insert. The upsert locks the row, so
    // servers counting the same key at once lose no try.
    const auto r = w.exec_params(fmt::format(
        "WITH now AS (SELECT extract(epoch from now()) / 60 AS m), "
        "this AS (INSERT INTO {0} ({1}, minute, count) VALUES ($1, (SELECT floor(m) FROM now)::bigint, 1) "
        "  ON CONFLICT ({1}, minute) DO UPDATE SET count = {0}.count + 1 RETURNING count), "
        "old AS (DELETE FROM {0} WHERE {1} = $1 AND minute < (SELECT floor(m) FROM now)::bigint - 1) "
        "SELECT (SELECT count FROM this) + COALESCE((SELECT count FROM {0} WHERE {1} = $1 AND "
        "  minute = (SELECT floor(m) FROM now)::bigint - 1), 0) * (1 - (SELECT m - floor(m) FROM now))",
        table, column), key);
    allowed = r[0][0].as<double>() <= perMinute;
    // Commits even when the answer is no, so refused tries count against the key too.
    w.commit();
  });
  return allowed;
}
}  // namespace

bool Store::CountAttempt(const std::string& player, int perMinute) {
  return CountInSlidingMinute(primary_, "attempts", "player_id", player, perMinute);
}

bool Store::CountNewPlayer(const std::string& address, int perMinute) {
  return CountInSlidingMinute(primary_, "new_players", "address", address, perMinute);
}

// Reads the primary, since a retry can arrive before the replica has the match. Nullopt means this
// player has no accepted match under that submission id.
std::optional<std::int64_t> Store::FindSubmission(const std::string& player, const std::string& submission) {
  std::optional<std::int64_t> score;
  primary_.With([&](pqxx::connection& c) {
    pqxx::read_transaction t(c);
    const auto r =
        t.exec_params("SELECT score FROM matches WHERE player_id = $1 AND submission = $2", player, submission);
    if (!r.empty()) score = r[0][0].as<std::int64_t>();
  });
  return score;
}

// On Accepted and Repeated, score is the stored match's score; on AlreadyCounted it is left as the
// caller set it.
MatchOutcome Store::RecordMatch(const std::string& player, const std::string& submission, const std::string& board,
                                const ReplayVerdict& verdict, std::int64_t& score) {
  MatchOutcome outcome = MatchOutcome::Accepted;
  primary_.With([&](pqxx::connection& c) {
    pqxx::work w(c);
    // ON CONFLICT names no key, so it covers both the submission id and the run's own key. No
    // returned row means one of them was already taken.
    const auto inserted = w.exec_params(
        "INSERT INTO matches (player_id, submission, board, score, seed, clock_epoch_ms, score_frame) "
        "VALUES ($1, $2, $3, $4, $5, $6, $7) ON CONFLICT DO NOTHING RETURNING accepted_at",
        player, submission, board, verdict.score, static_cast<std::int64_t>(verdict.seed), verdict.clockEpochMs,
        static_cast<std::int64_t>(verdict.scoreFrame));
    if (inserted.empty()) {
      const auto earlier =
          w.exec_params("SELECT score FROM matches WHERE player_id = $1 AND submission = $2", player, submission);
      // The submission id is unknown, so it was the run itself that clashed: the same board, seed,
      // clock and score frame sent under another id.
      if (earlier.empty()) {
        outcome = MatchOutcome::AlreadyCounted;
      } else {
        outcome = MatchOutcome::Repeated;
        score = earlier[0][0].as<std::int64_t>();
      }
      w.commit();
      return;
    }
    // Only a strictly higher score replaces the old one. An equal score keeps the earlier
    // achieved_at, and with it the better place among ties. The time is the match's own
    // accepted_at, so both tables agree.
    w.exec_params(
        "INSERT INTO best (board, player_id, score, achieved_at) VALUES ($1, $2, $3, $4) "
        "ON CONFLICT (board, player_id) DO UPDATE SET score = EXCLUDED.score, achieved_at = EXCLUDED.achieved_at "
        "WHERE best.score < EXCLUDED.score",
        board, player, verdict.score, inserted[0][0].as<std::string>());
    for (const auto& [achievement, progress] : verdict.progress) UpsertProgress(w, player, achievement, progress);
    // The match, the best score and the progress become visible together or not at all; otherwise
    // a retry could find the match stored with its rewards missing.
    w.commit();
    score = verdict.score;
  });
  return outcome;
}

void Store::RecordProgress(const std::string& player, const std::string& achievement, double progress) {
  primary_.With([&](pqxx::connection& c) {
    pqxx::work w(c);
    UpsertProgress(w, player, achievement, progress);
    w.commit();
  });
}

// Equal scores are ranked by the earlier time, then by player id, so the order is the same on
// every call.
std::vector<BoardEntry> Store::Top(const std::string& board, int count) {
  std::vector<BoardEntry> out;
  replica_.With([&](pqxx::connection& c) {
    pqxx::read_transaction t(c);
    out = Entries(t.exec_params(std::string("SELECT player_id, score, ") + kEpochMs +
                                    " FROM best WHERE board = $1 ORDER BY score DESC, achieved_at, player_id LIMIT $2",
                                board, count),
                  1);
  });
  return out;
}

std::vector<BoardEntry> Store::Around(const std::string& board, const std::string& player, int around) {
  std::vector<BoardEntry> out;
  replica_.With([&](pqxx::connection& c) {
    pqxx::read_transaction t(c);
    // Counts the entries ahead of the player. The comparison must mirror the ORDER BY below, ties
    // included, or the ranks would not fit the rows.
    const auto mine = t.exec_params(
        "SELECT count(*) FROM best b, best me WHERE me.board = $1 AND me.player_id = $2 AND b.board = $1 AND "
        "(b.score > me.score OR (b.score = me.score AND (b.achieved_at, b.player_id) < (me.achieved_at, "
        "me.player_id)))",
        board, player);
    // The count query returns a row with 0 even for a player who is not on the board, so presence
    // needs its own query. Such a player gets an empty list.
    const auto exists = t.exec_params("SELECT 1 FROM best WHERE board = $1 AND player_id = $2", board, player);
    if (exists.empty()) return;
    const std::int64_t ahead = mine[0][0].as<std::int64_t>();
    // With 10 ahead and 3 around, first is 7 and the limit 10 - 7 + 3 + 1 = 7, giving ranks 8 to
    // 14 with the player at 11. With 2 ahead and 5 around, first stops at 0 and the limit is 8,
    // giving ranks 1 to 8.
    const std::int64_t first = std::max<std::int64_t>(0, ahead - around);
    out = Entries(t.exec_params(std::string("SELECT player_id, score, ") + kEpochMs +
                                    " FROM best WHERE board = $1 ORDER BY score DESC, achieved_at, player_id "
                                    "OFFSET $2 LIMIT $3",
                                board, first, ahead - first + around + 1),
                  first + 1);
  });
  return out;
}

std::vector<AchievementEntry> Store::Achievements(const std::string& player) {
  std::vector<AchievementEntry> out;
  replica_.With([&](pqxx::connection& c) {
    pqxx::read_transaction t(c);
    // An achievement not yet unlocked has a NULL time, which reading as an integer would throw on;
    // it is returned as 0 instead.
    const auto r = t.exec_params(
        "SELECT achievement, progress, COALESCE((extract(epoch from unlocked_at) * 1000)::bigint, 0) "
        "FROM achievements WHERE player_id = $1 ORDER BY achievement",
        player);
    for (const auto& row : r) out.push_back({row[0].as<std::string>(), row[1].as<double>(), row[2].as<std::int64_t>()});
  });
  return out;
}

}  // namespace server
