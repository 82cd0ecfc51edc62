/*
 * Lends PostgreSQL connections to one piece of work at a time, and sorts failures into those worth
 * retrying later and those passed on as they are. With is the way in: it gets a slot from Take,
 * connects if the slot came empty, runs the work and returns the slot through Give on every way
 * out. The idle list and the count of lent slots are shared between threads under one mutex, which
 * is not held while connecting or working. ApplySchema uses a connection of its own.
 */
#include "server/Database.h"

#include <pqxx/pqxx>

#include <cstdio>

namespace server {

namespace {

// IF NOT EXISTS leaves a table that is already there untouched, so a column changed here does not
// reach an existing database. The order of best_rank is the order in which Store ranks a board.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS players (
  id text PRIMARY KEY,
  salt text NOT NULL,
  secret_hash text NOT NULL,
  created_at timestamptz NOT NULL DEFAULT now());
-- Every accepted match once: a retry of a submission finds its row; the same
-- run sent again under another submission id meets the run's own key.
CREATE TABLE IF NOT EXISTS matches (
  player_id text NOT NULL REFERENCES players (id),
  submission text NOT NULL,
  board text NOT NULL,
  score bigint NOT NULL,
  seed bigint NOT NULL,
  clock_epoch_ms bigint NOT NULL,
  score_frame bigint NOT NULL,
  accepted_at timestamptz NOT NULL DEFAULT clock_timestamp(),
  PRIMARY KEY (player_id, submission),
  UNIQUE (player_id, board, seed, clock_epoch_ms, score_frame));
-- Each player's best verified score per board: what the board ranks.
CREATE TABLE IF NOT EXISTS best (
  board text NOT NULL,
  player_id text NOT NULL REFERENCES players (id),
  score bigint NOT NULL,
  achieved_at timestamptz NOT NULL,
  PRIMARY KEY (board, player_id));
CREATE INDEX IF NOT EXISTS best_rank ON best (board, score DESC, achieved_at, player_id);
CREATE TABLE IF NOT EXISTS achievements (
  player_id text NOT NULL REFERENCES players (id),
  achievement text NOT NULL,
  progress double precision NOT NULL,
  unlocked_at timestamptz,
  PRIMARY KEY (player_id, achievement));
-- Submissions tried per player and minute, whatever server took them.
CREATE TABLE IF NOT EXISTS attempts (
  player_id text NOT NULL,
  minute bigint NOT NULL,
  count integer NOT NULL,
  PRIMARY KEY (player_id, minute));
-- New players made per address and minute, whatever server made them.
CREATE TABLE IF NOT EXISTS new_players (
  address text NOT NULL,
  minute bigint NOT NULL,
  count integer NOT NULL,
  PRIMARY KEY (address, minute));
)sql";

}  // namespace

// The exact code 53100 must be tested before its class 53, or a full disk would get the general
// answer. 57P01 (shutdown) matches 57P, while 57014 (a cancelled query) gives the empty string.
std::string UnavailableReason(const std::string& sqlstate) {
  if (sqlstate == "53100") return "the database's disk is full";
  if (sqlstate.starts_with("53")) return "the database is out of resources (memory or connections)";
  if (sqlstate == "25006") return "the database is read-only now";
  if (sqlstate.starts_with("57P")) return "the database is shutting down or restarting";
  if (sqlstate.starts_with("08")) return "the database cannot be reached";
  return {};
}

// Connects nothing yet. The size must be at least 1, or the first Take waits forever.
ConnectionPool::ConnectionPool(std::string conninfo, int size) : conninfo_(std::move(conninfo)), size_(size) {}
ConnectionPool::~ConnectionPool() = default;

std::unique_ptr<pqxx::connection> ConnectionPool::Take() {
  std::unique_lock lock(mutex_);
  // Lent and idle connections together never exceed size_, so an idle one can be taken without
  // checking the limit.
  freed_.wait(lock, [&] { return !idle_.empty() || lent_ < size_; });
  ++lent_;
  if (!idle_.empty()) {
    auto c = std::move(idle_.back());
    idle_.pop_back();
    return c;
  }
  return nullptr;  // the caller connects, outside the lock
}

void ConnectionPool::Give(std::unique_ptr<pqxx::connection> c) {
  {
    std::lock_guard lock(mutex_);
    --lent_;
    // A null connection still frees its slot; the next Take that finds nothing idle gets null and
    // connects.
    if (c) idle_.push_back(std::move(c));
  }
  freed_.notify_one();
}

// The work may run a second time after a broken connection, so it must set its results afresh and
// have no effects outside its transaction.
void ConnectionPool::With(const std::function<void(pqxx::connection&)>& work) {
  std::unique_ptr<pqxx::connection> c = Take();
  try {
    bool reused = c != nullptr;
    for (;;) {
      try {
        if (!c || !c->is_open()) c = std::make_unique<pqxx::connection>(conninfo_);
        work(*c);
        break;
      } catch (const pqxx::in_doubt_error&) {
        throw;  // the commit may have happened: never run the work twice
      } catch (const pqxx::broken_connection&) {
        // A connection kept from before a restart of the database fails at its
        // first use; its transaction did not happen, so a new connection runs it.
        if (!reused) throw;
        reused = false;
        c.reset();
      }
    }
  } catch (const pqxx::broken_connection& e) {
    Give(nullptr);
    throw DatabaseUnavailable(std::string("the database cannot be reached: ") + e.what());
  } catch (const pqxx::sql_error& e) {
    // No room on the database's disk, or a database that takes no writes now.
    const std::string reason = UnavailableReason(e.sqlstate());
    // An ordinary SQL error, such as a broken constraint, leaves the connection usable and it goes
    // back to the pool; after an unavailable state it is dropped, so that slot connects anew.
    Give(reason.empty() ? std::move(c) : nullptr);
    if (reason.empty()) throw;
    std::fprintf(stderr, "lanehop-server: %s (SQLSTATE %s): %s\n", reason.c_str(), e.sqlstate().c_str(), e.what());
    throw DatabaseUnavailable(reason + "; try again later");
  } catch (...) {
    Give(std::move(c));
    throw;
  }
  Give(std::move(c));
}

void ApplySchema(const std::string& conninfo) {
  pqxx::connection c(conninfo);
  pqxx::work w(c);
  // Two servers running CREATE TABLE IF NOT EXISTS at once can still collide in the catalog. The
  // lock ends with the transaction, so the commit lets the next server in.
  w.exec("SELECT pg_advisory_xact_lock(7013)");  // one server at a time makes the tables
  w.exec(kSchema);
  w.commit();
}

}  // namespace server
