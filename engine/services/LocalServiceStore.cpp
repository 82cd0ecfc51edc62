/*
 * Keeps achievements and scores in one SQLite file through a connection, db_, that exists only
 * after a successful Open. Open calls OpenOnce, which inspects the raw header, then the schema and
 * pages, and only then writes; if it reports damage, KeepAside moves the file away and OpenOnce
 * runs a second time. The recording and reading methods return an empty result while db_ is null,
 * and otherwise call StartWork first, since the progress handler installed at opening measures
 * every statement against the deadline set there. SQLite errors become a logged warning and an
 * empty result, and damage met while writing also closes the store.
 */
#include "engine/services/LocalServiceStore.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <fmt/format.h>
#include <sqlite3.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <tuple>

#include "engine/core/FileCaps.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

// Version 1. Later versions add their steps after this one, never edit it.
constexpr const char* kSchemaV1 = R"sql(
  CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value INTEGER NOT NULL);
  INSERT OR IGNORE INTO meta(key, value) VALUES('opens', 0);
  CREATE TABLE IF NOT EXISTS achievements(
    id TEXT PRIMARY KEY,
    progress REAL NOT NULL,
    unlocked_at INTEGER,
    updated_at INTEGER NOT NULL);
  CREATE TABLE IF NOT EXISTS scores(
    id INTEGER PRIMARY KEY,
    leaderboard TEXT NOT NULL,
    score INTEGER NOT NULL,
    reported_at INTEGER NOT NULL);
  CREATE INDEX IF NOT EXISTS scores_by_board ON scores(leaderboard, score DESC, id);
)sql";

// Ends each warning that Open logs before returning false, so the player reads what the failure
// costs. The warning about a replaced database leaves it out, because the store works then.
constexpr const char* kUnavailable = "; playing on without achievements and the leaderboard";

// Expects a primary result code, so callers mask an extended one with 0xff first:
// SQLITE_CORRUPT_VTAB is 267, and 267 & 0xff is 11, SQLITE_CORRUPT.
bool IsDamage(int code) { return code == SQLITE_CORRUPT || code == SQLITE_NOTADB; }

// A row's score counts only if it is a number: another program may have left a
// text or a blob there (column types are only affinities), which SQLite sorts
// above every number and which would read as 0 at the top of the board.
constexpr const char* kNumericScore = "typeof(score) IN ('integer', 'real')";

// What went wrong, in words a player can act on.
std::string Describe(const SQLite::Exception& e) {
  // The low byte of an extended code is its primary code, so variants share a case:
  // SQLITE_BUSY_SNAPSHOT, 517, becomes 5, SQLITE_BUSY. SQLITE_INTERRUPT is what a statement fails
  // with once GiveUpWhenLate has returned 1.
  switch (e.getErrorCode() & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return "it is locked by another program";
    case SQLITE_READONLY:
      return "it is read-only";
    case SQLITE_FULL:
      return "the disk is full";
    case SQLITE_INTERRUPT:
      return "it took longer than the game waits for a database";
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
      return fmt::format("it cannot be opened ({})", e.what());
    default:
      return e.what();
  }
}

// Appends to the file name itself, where operator/ would start a new path component: "a.db" with
// "-wal" gives "a.db-wal", the form SQLite uses for its side files.
fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
  fs::path p = file;
  p += std::string(suffix);
  return p;
}

// Looks at the link and not at its target, so a symbolic link that points nowhere still counts as
// something in the way.
bool Exists(const fs::path& p) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(p, ec));
}

// The first 100 bytes of a database file, read before SQLite is let near it.
struct FileHeader {
  bool isDatabase = false;  // an empty file is a new database too
  // Keeps a file that could not be opened apart from one with wrong content: OpenOnce reports
  // damage only for the latter, so an unreadable file is not moved aside.
  bool unreadable = false;  // not known either way: left alone
  std::string problem;      // why the file is not one
  std::int64_t userVersion = 0;
};

// SQLite stores its header numbers with the highest byte first on every platform: the bytes 0x10
// 0x00 give 0x1000, which is 4096.
std::uint32_t BigEndian(const unsigned char* p, int bytes) {
  std::uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = (v << 8) | p[i];
  return v;
}

// Judges the file from plain bytes, without opening a connection, because SQLite may already write
// when it opens a file, for instance to roll back a leftover journal. A result with neither
// isDatabase nor unreadable set means wrong content, which OpenOnce treats as damage.
FileHeader ReadHeader(const fs::path& file) {
  FileHeader h;
  std::error_code ec;
  // SQLite itself takes a zero-length file as a new, empty database, so it passes with version 0
  // and gets its tables in OpenOnce.
  if (fs::file_size(file, ec) == 0 && !ec) {
    h.isDatabase = true;
    return h;
  }
  unsigned char b[100] = {};
  std::ifstream in(file, std::ios::binary);
  if (!in.is_open()) {
    h.unreadable = true;
    h.problem = "it cannot be read";
    return h;
  }
  in.read(reinterpret_cast<char*>(b), sizeof b);
  // The text has 15 characters, and the sixteenth byte compared is its terminating zero, which the
  // file format also requires. A file shorter than 100 bytes cannot hold a full header and fails
  // on gcount.
  if (in.gcount() != sizeof b || std::memcmp(b, "SQLite format 3", 16) != 0) {
    h.problem = "it is not a database";
    return h;
  }
  // The field has two bytes and cannot hold 65536, so the format writes that size as 1.
  const std::uint32_t pageSize = BigEndian(b + 16, 2) == 1 ? 65536 : BigEndian(b + 16, 2);
  // A power of two shares no bit with the number below it: 4096 & 4095 is 0, while 1000 & 999 is
  // 992 and is refused. Bytes 18 and 19 are the write and read format versions, 1 for a rollback
  // journal and 2 for WAL, so a file this store has switched to WAL must pass with 2.
  if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0 || b[18] < 1 || b[18] > 2 || b[19] < 1 || b[19] > 2) {
    h.problem = "its header is damaged";
    return h;
  }
  h.isDatabase = true;
  // The version is a signed 32-bit number. Through the cast four 0xff bytes read as -1, an old
  // version, and not as 4294967295, which would look like a newer game's file.
  h.userVersion = static_cast<std::int32_t>(BigEndian(b + 60, 4));
  return h;
}

// What version 1 makes, as SQLite keeps it: (type, name, table, statement) rows.
using SchemaRows = std::set<std::tuple<std::string, std::string, std::string, std::string>>;

// Indexes that SQLite makes by itself for a TEXT PRIMARY KEY have a NULL statement; coalesce turns
// it into an empty string so that they compare like the other rows.
SchemaRows ReadSchema(SQLite::Database& db) {
  SchemaRows rows;
  SQLite::Statement query(db, "SELECT type, name, tbl_name, coalesce(sql, '') FROM sqlite_schema");
  while (query.executeStep()) {
    rows.emplace(query.getColumn(0).getString(), query.getColumn(1).getString(), query.getColumn(2).getString(),
                 query.getColumn(3).getString());
  }
  return rows;
}

// Builds the reference by running kSchemaV1 in a private in-memory database, once per process, so
// that it cannot drift from the script. SQLite keeps the text of a CREATE statement nearly as
// written, so even a changed space inside one makes existing files differ from this set, and Open
// would then move them aside as damaged. A later schema version has to extend what is accepted
// here.
const SchemaRows& GameSchema() {
  static const SchemaRows rows = [] {
    SQLite::Database db(":memory:", SQLite::OPEN_READWRITE);
    db.exec(kSchemaV1);
    return ReadSchema(db);
  }();
  return rows;
}

// The first thing in the file that version 1 does not make, or nothing: a
// stranger's trigger, view, virtual table or extra table would run or cost
// what the game never asked for. What is missing is made again at the start.
std::optional<std::string> ForeignSchemaPart(SQLite::Database& db) {
  // Whole rows are compared, so a table with a known name but a different statement is foreign
  // too, and so is the sqlite_stat1 table that running ANALYZE adds. The set is sorted by type and
  // then name, which decides the part that gets reported.
  for (const auto& row : ReadSchema(db)) {
    if (!GameSchema().contains(row)) return fmt::format("{} \"{}\"", std::get<0>(row), std::get<1>(row));
  }
  return std::nullopt;
}

// Settings that keep a database's own content from running code or growing
// without bound: no triggers, views or schema edits, no functions of
// untrusted schemas, and a page cap.
void Harden(SQLite::Database& db) {
  sqlite3* h = db.getHandle();
  sqlite3_db_config(h, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(h, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  sqlite3_db_config(h, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
  sqlite3_db_config(h, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
  sqlite3_db_config(h, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
  const int pageSize = db.execAndGet("PRAGMA page_size").getInt();
  db.exec(fmt::format("PRAGMA max_page_count = {}", kMaxServicesDatabaseBytes / static_cast<unsigned>(pageSize)));
}

}  // namespace

// The constructor and destructor are defined here because the header only forward-declares
// SQLite::Database, and unique_ptr needs the complete type to delete it.
LocalServiceStore::LocalServiceStore() = default;
LocalServiceStore::~LocalServiceStore() = default;

// Afterwards IsOpen is false and the recording and reading methods take their early return.
// Calling it on a closed store does nothing.
void LocalServiceStore::Close() { db_.reset(); }

// Drops an earlier connection first, so a failed Open leaves the store closed, even if it was open
// on another file before. At most two attempts are made: the second runs only after a damaged file
// has been moved away, and its failure is final.
bool LocalServiceStore::Open(const fs::path& file, int busyTimeoutMs) {
  Close();
  file_ = file;
  const std::string name = file.string();
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  if (ec) {
    Log::Warning(fmt::format("Game services are unavailable: the folder {} cannot be made ({}){}",
                             file.parent_path().string(), ec.message(), kUnavailable));
    return false;
  }
  // Exists does not follow links but is_regular_file does: a link to a normal file passes, while a
  // folder or a dangling link stops here.
  if (Exists(file) && !fs::is_regular_file(file, ec)) {
    Log::Warning(fmt::format("Game services are unavailable: {} is not a file{}", name, kUnavailable));
    return false;
  }
  bool damaged = false;
  std::string reason;
  if (OpenOnce(damaged, reason, busyTimeoutMs)) return true;
  if (!damaged) {
    Log::Warning(fmt::format("Game services are unavailable: {} cannot be used: {}{}", name, reason, kUnavailable));
    return false;
  }
  std::string keptAs;
  // OpenOnce has already destroyed its own connection on the failing path, so nothing here holds
  // the file open while it is renamed.
  if (!KeepAside(keptAs)) {
    Log::Warning(fmt::format("Game services are unavailable: {} is damaged ({}) and could not be kept aside{}", name,
                             reason, kUnavailable));
    return false;
  }
  std::string again;
  if (!OpenOnce(damaged, again, busyTimeoutMs)) {
    Log::Warning(
        fmt::format("Game services are unavailable: {} was damaged ({}) and kept as {}, but a new one cannot "
                    "be made: {}{}",
                    name, reason, keptAs, again, kUnavailable));
    return false;
  }
  Log::Warning(
      fmt::format("Game services: {} was damaged ({}); kept it as {} and started a new one", name, reason, keptAs));
  return true;
}

// SQLite calls this from inside a running statement, and a result of 1 aborts that statement with
// SQLITE_INTERRUPT. The pointer is the store that installed the handler, so the object must stay
// at its address while open; its deleted copy operations also rule out moves.
int LocalServiceStore::GiveUpWhenLate(void* store) {
  return std::chrono::steady_clock::now() > static_cast<LocalServiceStore*>(store)->deadline_ ? 1 : 0;
}

// Has to run at the start of each call that does database work. A call that left it out would be
// measured against the previous call's deadline, and a long statement in it could be interrupted
// at the handler's first check. It is const, and deadline_ mutable, so that the reading methods
// can use it.
void LocalServiceStore::StartWork() const { deadline_ = std::chrono::steady_clock::now() + kWorkTimeLimit; }

// Makes one attempt and sets db_ only when every step has succeeded. When it returns false,
// damaged tells Open whether the file may be moved aside, and reason holds the text for the log.
// Too large, too new, locked and read-only leave damaged false, so such a file stays where it is.
bool LocalServiceStore::OpenOnce(bool& damaged, std::string& reason, int busyTimeoutMs) {
  // Open passes the same variable to both attempts, so the result of the first must not leak into
  // the second.
  damaged = false;
  // Nothing is written to a file before its header and its version are known good.
  if (Exists(file_)) {
    std::error_code ec;
    if (const auto size = fs::file_size(file_, ec); !ec && size > kMaxServicesDatabaseBytes) {
      reason = fmt::format("it is larger than the {} bytes it may hold", kMaxServicesDatabaseBytes);
      return false;
    }
    const FileHeader header = ReadHeader(file_);
    if (!header.isDatabase) {
      damaged = !header.unreadable;
      reason = header.problem;
      return false;
    }
    if (header.userVersion > kSchemaVersion) {
      reason = fmt::format("it was made by a newer version of the game (schema {}, this one knows {})",
                           header.userVersion, kSchemaVersion);
      return false;
    }
  }
  StartWork();
  try {
    auto db = std::make_unique<SQLite::Database>(file_, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE, busyTimeoutMs);
    // Installed before Harden and the checks, so that even the first statements run on this file
    // are under the time limit.
    sqlite3_progress_handler(db->getHandle(), kProgressSteps, &LocalServiceStore::GiveUpWhenLate, this);
    Harden(*db);
    // Asking for OPEN_READWRITE is not enough: SQLite falls back to a read-only connection when
    // the system forbids writing to the file, and would report it only at the first write.
    if (sqlite3_db_readonly(db->getHandle(), "main") == 1) {
      reason = "it is read-only";
      return false;
    }
    if (const auto foreign = ForeignSchemaPart(*db)) {
      damaged = true;
      reason = fmt::format("it holds a {} that the game does not make", *foreign);
      return false;
    }
    // Damage shows when the pages are read: check them all once, at the start.
    const std::string check = db->execAndGet("PRAGMA quick_check").getString();
    // quick_check gives the single row "ok" or one row for each problem, of which execAndGet
    // returns the first; that text becomes the reason.
    if (check != "ok") {
      damaged = true;
      reason = check;
      return false;
    }
    {
      // IMMEDIATE takes the write lock at once, so waiting for another program happens here and
      // not halfway through the steps. A return or an exception before commit rolls everything
      // back in the destructor. The block ends before the journal mode is changed, which SQLite
      // does not allow inside a transaction.
      SQLite::Transaction transaction(*db, SQLite::TransactionBehavior::IMMEDIATE);
      // Asked again under the lock, because the header read earlier may be out of date: a newer
      // value can still sit in the WAL file, or another program may have written one since.
      const int version = db->execAndGet("PRAGMA user_version").getInt();
      if (version > kSchemaVersion) {
        reason = fmt::format("it was made by a newer version of the game (schema {}, this one knows {})", version,
                             kSchemaVersion);
        return false;
      }
      // Version 1's statements only make what is missing: run again, they mend a table dropped by hand.
      if (version <= 1) db->exec(kSchemaV1);
      // Part of the same transaction, so the version and the tables it describes are stored
      // together or not at all.
      db->exec(fmt::format("PRAGMA user_version = {}", kSchemaVersion));
      // A real write at every start: a folder or file that cannot take one shows now, not at the first report.
      db->exec("UPDATE meta SET value = value + 1 WHERE key = 'opens'");
      transaction.commit();
      KeepWrittenFiles();
    }
    // A commit then waits for no disk flush (the game-over frame writes two), and a
    // crash of the game still loses nothing committed.
    db->exec("PRAGMA journal_mode = WAL");
    // The journal mode is remembered in the file, but this setting belongs to the connection and
    // must be made at each opening. With WAL it may lose the last commits in a power cut, without
    // damaging the database.
    db->exec("PRAGMA synchronous = NORMAL");
    db_ = std::move(db);
    return true;
  } catch (const SQLite::Exception& e) {
    damaged = IsDamage(e.getErrorCode() & 0xff);
    reason = Describe(e);
  } catch (const std::exception& e) {
    reason = e.what();
  }
  return false;
}

// Looks for a free name in the order ".corrupt", ".corrupt-2", ".corrupt-3", and so on, so an
// earlier kept copy is not overwritten. If the database itself cannot be renamed it returns false
// with nothing moved.
bool LocalServiceStore::KeepAside(std::string& keptAs) {
  fs::path aside = WithSuffix(file_, ".corrupt");
  for (int n = 2; Exists(aside) || Exists(WithSuffix(aside, "-journal")); ++n) {
    aside = WithSuffix(file_, fmt::format(".corrupt-{}", n));
  }
  std::error_code ec;
  fs::rename(file_, aside, ec);
  if (ec) return false;
  // A journal left beside the damaged file belongs to it, not to the new one.
  for (const char* suffix : {"-journal", "-wal", "-shm"}) {
    // The suffix goes after the new name, as in "a.db.corrupt-wal", so SQLite still finds the side
    // files that belong to the kept copy.
    if (Exists(WithSuffix(file_, suffix))) fs::rename(WithSuffix(file_, suffix), WithSuffix(aside, suffix), ec);
  }
  keptAs = aside.string();
  return true;
}

// For example, a report of 40 stores 40 and no unlock time, as the CASE without ELSE gives NULL.
// Then 100 at time 5000 stores 100 and 5000. A later 60 at time 9000 changes only updated_at,
// because max keeps 100 and coalesce keeps 5000.
bool LocalServiceStore::RecordProgress(std::string_view achievementId, double progress, std::int64_t nowMs) {
  if (!db_) return false;
  StartWork();
  try {
    SQLite::Transaction transaction(*db_, SQLite::TransactionBehavior::IMMEDIATE);
    SQLite::Statement upsert(*db_,
                             "INSERT INTO achievements(id, progress, unlocked_at, updated_at) "
                             "VALUES(?1, ?2, CASE WHEN ?2 >= 100 THEN ?3 END, ?3) "
                             "ON CONFLICT(id) DO UPDATE SET progress = max(progress, excluded.progress), "
                             "unlocked_at = coalesce(unlocked_at, excluded.unlocked_at), "
                             "updated_at = excluded.updated_at");
    upsert.bind(1, std::string(achievementId));
    upsert.bind(2, progress);
    upsert.bind(3, static_cast<int64_t>(nowMs));
    upsert.exec();
    transaction.commit();
    KeepWrittenFiles();
    return true;
  } catch (const SQLite::Exception& e) {
    Log::Warning(fmt::format("Game services: the progress of \"{}\" could not be saved: {}; earlier records are kept",
                             achievementId, Describe(e)));
    // The statement and the transaction are already gone when the handler runs, so the connection
    // can be closed here. Other errors, such as a full disk or a lock, keep it open and the next
    // report tries again.
    if (IsDamage(e.getErrorCode() & 0xff)) Close();
  }
  return false;
}

std::optional<std::int64_t> LocalServiceStore::RecordScore(std::string_view leaderboardId, std::int64_t score,
                                                           std::int64_t nowMs) {
  if (!db_) return std::nullopt;
  StartWork();
  try {
    SQLite::Transaction transaction(*db_, SQLite::TransactionBehavior::IMMEDIATE);
    SQLite::Statement insert(*db_, "INSERT INTO scores(leaderboard, score, reported_at) VALUES(?1, ?2, ?3)");
    insert.bind(1, std::string(leaderboardId));
    insert.bind(2, static_cast<int64_t>(score));
    insert.bind(3, static_cast<int64_t>(nowMs));
    insert.exec();
    // The id column is an INTEGER PRIMARY KEY and therefore SQLite's rowid, so this number is the
    // one ScoreByRow looks up. It is read before anything else can insert on this connection.
    const std::int64_t row = db_->getLastInsertRowid();
    transaction.commit();
    KeepWrittenFiles();
    return row;
  } catch (const SQLite::Exception& e) {
    Log::Warning(fmt::format("Game services: the score {} for \"{}\" could not be saved: {}; earlier records are kept",
                             score, leaderboardId, Describe(e)));
    if (IsDamage(e.getErrorCode() & 0xff)) Close();
  }
  return std::nullopt;
}

// Nothing is returned both for an achievement that was never reported and for a failed read; only
// the failed read logs a warning.
std::optional<GameServices::AchievementState> LocalServiceStore::Achievement(std::string_view achievementId) const {
  if (!db_) return std::nullopt;
  StartWork();
  try {
    SQLite::Statement query(*db_, "SELECT progress, unlocked_at FROM achievements WHERE id = ?1");
    query.bind(1, std::string(achievementId));
    if (!query.executeStep()) return std::nullopt;
    GameServices::AchievementState state;
    state.id = std::string(achievementId);
    state.progress = query.getColumn(0).getDouble();
    // The stored unlock time decides, not the progress value, so the two fields of the result
    // agree: a locked achievement has the time 0.
    state.unlocked = !query.getColumn(1).isNull();
    state.unlockedAtMs = state.unlocked ? query.getColumn(1).getInt64() : 0;
    return state;
  } catch (const SQLite::Exception& e) {
    Log::Warning(
        fmt::format("Game services: the achievement \"{}\" could not be read: {}", achievementId, Describe(e)));
  }
  return std::nullopt;
}

std::vector<GameServices::ScoreEntry> LocalServiceStore::TopScores(std::string_view leaderboardId, int count) const {
  std::vector<GameServices::ScoreEntry> out;
  // SQLite takes a negative LIMIT as no limit, so without this test a count of -1 would return the
  // whole board.
  if (!db_ || count <= 0) return out;
  StartWork();
  try {
    SQLite::Statement query(*db_, fmt::format("SELECT score, reported_at FROM scores WHERE leaderboard = ?1 AND {} "
                                              "ORDER BY score DESC, id ASC LIMIT ?2",
                                              kNumericScore));
    query.bind(1, std::string(leaderboardId));
    query.bind(2, count);
    while (query.executeStep()) {
      // The rank is the position in the sorted result, so equal scores get different ranks: 80, 80
      // and 50 become 1, 2 and 3, with the older 80 first.
      out.push_back({.rank = static_cast<int>(out.size()) + 1,
                     .score = query.getColumn(0).getInt64(),
                     .reportedAtMs = query.getColumn(1).getInt64()});
    }
  } catch (const SQLite::Exception& e) {
    Log::Warning(
        fmt::format("Game services: the leaderboard \"{}\" could not be read: {}", leaderboardId, Describe(e)));
    // A read that breaks off midway gives an empty list, not the top part of a board that looks
    // complete.
    out.clear();
  }
  return out;
}

// The rank is one plus the number of rows that come before this one. With 50 as id 1, 80 as id 2
// and 80 as id 3, row 3 has no higher score and one equal older one, so its rank is 2, the same as
// TopScores gives. The order and the numeric test must therefore match the ones there. A row id
// that belongs to another leaderboard finds nothing.
std::optional<GameServices::ScoreEntry> LocalServiceStore::ScoreByRow(std::string_view leaderboardId,
                                                                      std::int64_t row) const {
  if (!db_) return std::nullopt;
  StartWork();
  try {
    // The rank follows the leaderboard's order: higher scores first, equal ones by age.
    SQLite::Statement query(*db_,
                            "SELECT a.score, a.reported_at, 1 + (SELECT count(*) FROM scores b "
                            "WHERE b.leaderboard = a.leaderboard AND typeof(b.score) IN ('integer', 'real') "
                            "AND (b.score > a.score OR (b.score = a.score AND b.id < a.id))) FROM scores a "
                            "WHERE a.id = ?1 AND a.leaderboard = ?2 AND typeof(a.score) IN ('integer', 'real')");
    query.bind(1, static_cast<int64_t>(row));
    query.bind(2, std::string(leaderboardId));
    if (!query.executeStep()) return std::nullopt;
    return GameServices::ScoreEntry{.rank = query.getColumn(2).getInt(),
                                    .score = query.getColumn(0).getInt64(),
                                    .reportedAtMs = query.getColumn(1).getInt64(),
                                    .thisRun = true};
  } catch (const SQLite::Exception& e) {
    Log::Warning(fmt::format("Game services: a score of \"{}\" could not be read: {}", leaderboardId, Describe(e)));
  }
  return std::nullopt;
}

// Uses the same filter as TopScores, so the number equals the rows that method could list. A zero
// may also mean that the store is closed or that the read failed.
std::int64_t LocalServiceStore::ScoreCount(std::string_view leaderboardId) const {
  if (!db_) return 0;
  StartWork();
  try {
    SQLite::Statement query(*db_,
                            fmt::format("SELECT count(*) FROM scores WHERE leaderboard = ?1 AND {}", kNumericScore));
    query.bind(1, std::string(leaderboardId));
    return query.executeStep() ? query.getColumn(0).getInt64() : 0;
  } catch (const SQLite::Exception& e) {
    Log::Warning(
        fmt::format("Game services: the leaderboard \"{}\" could not be read: {}", leaderboardId, Describe(e)));
  }
  return 0;
}

// Replaces the cap that Harden set, for this connection only. SQLite does not go below the pages
// already in use, so a very small number stops growth at the present size. Unlike the recording
// methods it does not catch an SQLite error.
void LocalServiceStore::LimitPages(int pages) {
  if (db_) db_->exec(fmt::format("PRAGMA max_page_count = {}", pages));
}

}  // namespace engine
