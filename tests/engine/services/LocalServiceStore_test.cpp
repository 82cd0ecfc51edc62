// The local store when its file is bad: a folder that cannot be made, a
// read-only, locked, damaged or newer database, and a full disk.
#include "engine/services/LocalServiceStore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <string>

#include "engine/core/FileCaps.h"
#include "engine/core/World.h"
#include "engine/services/GameServices.h"
#include "tests/engine/services/ServicesTestSupport.h"
#include "tests/support/TestWorld.h"

using engine::GameServices;
using engine::SignInStatus;

namespace fs = std::filesystem;

namespace {

constexpr const char* kBoard = "leaderboard_main";
constexpr const char* kUnavailableLine = "Game services are unavailable";

// A file that is missing or cannot be opened reads as an empty string, so comparing it with known
// bytes still fails.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void WriteAll(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// A world over a data directory of the test's choosing.
class StoreTest : public ::testing::Test {
 protected:
  void TearDown() override { world_.reset(); }
  engine::World& Open(const fs::path& dataDir) {
    // Closed before the new one is built: a plain assignment would build the new world first, and
    // two worlds could hold the same database for a moment.
    world_.reset();
    engine::WorldOptions options;
    options.dataDir = dataDir;
    options.echoLog = false;
    options.captureLog = true;
    world_ = std::make_unique<engine::World>(options);
    return *world_;
  }
  GameServices& Services() { return world_->GetSubsystem<GameServices>(); }
  // Activates, signs in and returns the status that comes back.
  SignInStatus SignIn() {
    SignInStatus status{};
    // Set ahead of Activate(), so the wait on a locked file is already short when the database is
    // opened.
    Services().busyTimeoutMs = 20;
    Services().Activate();
    Services().Authenticate([&status](SignInStatus s) { status = s; });
    world_->RunFrames(1);
    return status;
  }
  bool ReportScore(std::int64_t score) {
    bool answer = false;
    Services().ReportScore(score, kBoard, [&answer](bool ok) { answer = ok; });
    world_->RunFrames(1);
    return answer;
  }
  int LinesWith(std::string_view fragment) const {
    int n = 0;
    // Adds one for each line that holds the fragment, however often it occurs there. The log
    // belongs to the current world, so Open() starts the count again.
    for (const auto& line : world_->log.Captured()) n += line.text.find(fragment) != std::string::npos;
    return n;
  }
  // Services unavailable: one clear line, sign-in fails, reports fail, the game goes on.
  void ExpectUnavailable(std::string_view reason) {
    EXPECT_EQ(SignIn(), SignInStatus::InternalError);
    EXPECT_FALSE(Services().IsAvailable());
    EXPECT_FALSE(ReportScore(5));
    EXPECT_TRUE(Services().TopScores(kBoard).empty());
    // Counted after a failed sign-in, a report and a query, so none of them may log the line
    // again.
    EXPECT_EQ(LinesWith(kUnavailableLine), 1);
    EXPECT_EQ(LinesWith(reason), 1) << "the line says why";
    world_->RunFrames(3);
  }

  testing_support::TempDir dir_;
  ServicesModeGuard mode_{""};
  // Declared last, so it is destroyed first: the world lets go of its files before the temporary
  // folder goes.
  std::unique_ptr<engine::World> world_;
};

TEST_F(StoreTest, AMissingFolderIsMade) {
  const fs::path data = dir_.Path() / "not" / "yet" / "there";
  Open(data);
  EXPECT_EQ(SignIn(), SignInStatus::Success);
  EXPECT_TRUE(ReportScore(3));
  EXPECT_TRUE(fs::is_regular_file(data / "services.db"));
}

TEST_F(StoreTest, AFolderThatCannotBeMadeLeavesServicesUnavailable) {
  // A plain file in the middle of the path stops the folder from being made whatever the
  // permissions, so this holds for root too.
  WriteAll(dir_.Path() / "blocker", "a file where the folder should be");
  Open(dir_.Path() / "blocker" / "data");
  ExpectUnavailable("cannot be made");
}

TEST_F(StoreTest, AFolderInPlaceOfTheDatabaseIsLeftAlone) {
  fs::create_directories(dir_.Path() / "services.db" / "inside");
  Open(dir_.Path());
  ExpectUnavailable("is not a file");
  EXPECT_TRUE(fs::is_directory(dir_.Path() / "services.db" / "inside"));
}

TEST_F(StoreTest, ALockedDatabaseLeavesServicesUnavailableAndUntouched) {
  Open(dir_.Path());
  ASSERT_EQ(SignIn(), SignInStatus::Success);
  ASSERT_TRUE(ReportScore(11));
  world_.reset();

  SQLite::Database other(dir_.Path() / "services.db", SQLite::OPEN_READWRITE);
  // Holds the write lock until commit() below; the services wait out their busy timeout and give
  // up.
  SQLite::Transaction hold(other, SQLite::TransactionBehavior::EXCLUSIVE);
  Open(dir_.Path());
  ExpectUnavailable("locked by another program");
  world_.reset();
  hold.commit();

  Open(dir_.Path());
  ASSERT_EQ(SignIn(), SignInStatus::Success);
  // One row: the 11 from the first run is still there, and the 5 reported while locked was not
  // kept for later.
  ASSERT_EQ(Services().TopScores(kBoard).size(), 1u);
}

TEST_F(StoreTest, ALockTakenDuringTheRunFailsThatWriteAndKeepsEarlierRows) {
  Open(dir_.Path());
  ASSERT_EQ(SignIn(), SignInStatus::Success);
  ASSERT_TRUE(ReportScore(11));
  {
    SQLite::Database other(dir_.Path() / "services.db", SQLite::OPEN_READWRITE);
    SQLite::Transaction hold(other, SQLite::TransactionBehavior::EXCLUSIVE);
    EXPECT_FALSE(ReportScore(12));
    EXPECT_EQ(LinesWith("locked by another program"), 1);
  }
  // The inner scope has ended, which rolls back the uncommitted transaction and closes the other
  // connection. The same world can write again: 11 and 13 are stored, and 12 is not tried again.
  EXPECT_TRUE(ReportScore(13));
  EXPECT_EQ(Services().TopScores(kBoard).size(), 2u);
}

TEST_F(StoreTest, ADamagedDatabaseIsKeptAsideAndANewOneMade) {
  const fs::path db = dir_.Path() / "services.db";
  // A real database cut short, as a copy interrupted half way leaves it.
  Open(dir_.Path());
  ASSERT_EQ(SignIn(), SignInStatus::Success);
  // Written straight to the store, which needs no frame for each row; enough rows that the file
  // outgrows the cut below, at one whole page of 4096 bytes and half of the next.
  for (int i = 0; i < 300; ++i) ASSERT_TRUE(Services().Store()->RecordScore(kBoard, i, 0).has_value());
  world_.reset();
  const std::string truncated = ReadAll(db).substr(0, 4096 + 2048);
  fs::remove(db);

  struct Case {
    std::string bytes;
    const char* keptAs;
  };
  // The order matters: copies from earlier rows stay in the folder, so each row gets the next
  // number. The third row is the 16-byte SQLite signature, its closing zero included by the
  // explicit length, with 84 filler bytes to make up the 100-byte header.
  const Case cases[] = {
      {"this is no database at all, just words in a file that is long enough", "services.db.corrupt"},
      {std::string(4096, '\x7f'), "services.db.corrupt-2"},
      {std::string("SQLite format 3\0", 16) + std::string(84, '\xff'), "services.db.corrupt-3"},
      {truncated, "services.db.corrupt-4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keptAs);
    WriteAll(db, c.bytes);
    Open(dir_.Path());
    EXPECT_EQ(SignIn(), SignInStatus::Success);
    EXPECT_TRUE(ReportScore(8));
    EXPECT_EQ(LinesWith("was damaged"), 1);
    EXPECT_EQ(LinesWith(c.keptAs), 1);
    EXPECT_EQ(ReadAll(dir_.Path() / c.keptAs), c.bytes) << "kept as it was";
    EXPECT_EQ(Services().TopScores(kBoard).size(), 1u) << "a new database";
    world_.reset();
  }
  EXPECT_EQ(ReadAll(dir_.Path() / cases[0].keptAs), cases[0].bytes) << "an earlier copy is never written over";
}

TEST_F(StoreTest, AnEmptyFileIsTakenAsANewDatabase) {
  WriteAll(dir_.Path() / "services.db", "");
  Open(dir_.Path());
  EXPECT_EQ(SignIn(), SignInStatus::Success);
  EXPECT_TRUE(ReportScore(2));
  // SQLite treats a file of no bytes as a new database, so no damage may be reported.
  EXPECT_EQ(LinesWith("damaged"), 0);
}

TEST_F(StoreTest, DamagedPagesBehindAGoodHeaderAreFoundAtTheStart) {
  Open(dir_.Path());
  ASSERT_EQ(SignIn(), SignInStatus::Success);
  for (int i = 0; i < 300; ++i) ASSERT_TRUE(Services().Store()->RecordScore(kBoard, i, 0).has_value());
  world_.reset();
  const fs::path db = dir_.Path() / "services.db";
  std::string bytes = ReadAll(db);
  ASSERT_GT(bytes.size(), 3 * 4096u);
  // Starts at byte 4104 and changes every seventh byte. The first page with its header stays
  // whole, so merely opening the file would not show the damage.
  for (std::size_t i = 4096 + 8; i < bytes.size(); i += 7) bytes[i] = '\x55';  // every page but the first
  WriteAll(db, bytes);

  Open(dir_.Path());
  EXPECT_EQ(SignIn(), SignInStatus::Success);
  EXPECT_EQ(LinesWith("was damaged"), 1);
  EXPECT_EQ(ReadAll(dir_.Path() / "services.db.corrupt"), bytes);
  EXPECT_TRUE(Services().TopScores(kBoard).empty()) << "a new database";
}

TEST_F(StoreTest, ADatabaseOfANewerVersionIsLeftUntouched) {
  Open(dir_.Path());
  ASSERT_EQ(SignIn(), SignInStatus::Success);
  world_.reset();
  const fs::path db = dir_.Path() / "services.db";
  // The temporary connection closes at the end of this statement, before the bytes are read. The
  // version must stay above kSchemaVersion for the file to count as newer.
  SQLite::Database(db, SQLite::OPEN_READWRITE).exec("PRAGMA user_version = 9");
  const std::string before = ReadAll(db);
  Open(dir_.Path());
  ExpectUnavailable("newer version");
  world_.reset();
  EXPECT_EQ(ReadAll(db), before);
  EXPECT_EQ(UserVersion(db), 9);
}

// A newer version's file that never ran in WAL mode: refused before anything
// is written, not even the journal mode in its header.
TEST_F(StoreTest, ANewerDatabaseIsRefusedBeforeItsHeaderChanges) {
  const fs::path db = dir_.Path() / "services.db";
  {
    SQLite::Database made(db, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    // Sets the rollback journal, so a switch to WAL would change the header and show in the
    // comparison below.
    made.exec("PRAGMA journal_mode = DELETE; CREATE TABLE future(x); PRAGMA user_version = 2");
  }
  const std::string before = ReadAll(db);
  Open(dir_.Path());
  ExpectUnavailable("newer version");
  world_.reset();
  EXPECT_EQ(ReadAll(db), before) << "header bytes 18-19 hold the journal mode";
  for (const char* beside : {"-wal", "-shm", "-journal"}) EXPECT_FALSE(fs::exists(db.string() + beside)) << beside;
}

TEST_F(StoreTest, ADatabaseLargerThanItsCapIsLeftUntouched) {
  Open(dir_.Path());
  ASSERT_EQ(SignIn(), SignInStatus::Success);
  world_.reset();
  const fs::path db = dir_.Path() / "services.db";
  fs::resize_file(db, engine::kMaxServicesDatabaseBytes + 4096);  // sparse: costs no disk
  Open(dir_.Path());
  ExpectUnavailable("larger than");
  world_.reset();
  EXPECT_EQ(fs::file_size(db), engine::kMaxServicesDatabaseBytes + 4096);
}

// A replay carries a stranger's database: whatever in it the game does not
// make itself never runs. The file is kept aside as it was and a new one made.
TEST_F(StoreTest, AStrangersTriggersViewsAndTablesNeverRun) {
  const fs::path db = dir_.Path() / "services.db";
  // Each row plants one thing in a good database. The last two show that a known table name is not
  // enough: an index on scores that is not the game's own counts, and so does a meta table with
  // one more column. The view would never finish if read to the end.
  struct Case {
    const char* sql;
    const char* says;
  } cases[] = {
      // Each start updates meta: a trigger there would add a score of 999.
      {"CREATE TRIGGER planted AFTER UPDATE ON meta BEGIN "
       "INSERT INTO scores(leaderboard, score, reported_at) VALUES('leaderboard_main', 999, 0); END",
       "trigger \"planted\""},
      {"CREATE TRIGGER planted BEFORE INSERT ON scores BEGIN "
       "INSERT INTO scores(leaderboard, score, reported_at) VALUES('leaderboard_main', 999, 0); END",
       "trigger \"planted\""},
      {"CREATE VIEW endless AS WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n) SELECT x FROM n",
       "view \"endless\""},
      {"CREATE TABLE extra(x)", "table \"extra\""},
      {"CREATE VIRTUAL TABLE words USING fts5(x)", "table \"words\""},
      {"CREATE INDEX odd ON scores(abs(score))", "index \"odd\""},
      {"DROP TABLE meta; CREATE TABLE meta(key TEXT PRIMARY KEY, value INTEGER NOT NULL, more)", "table \"meta\""},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    // Each row starts from an empty folder, so the file set aside is services.db.corrupt every
    // time, without a number.
    fs::remove_all(dir_.Path());
    fs::create_directories(dir_.Path());
    Open(dir_.Path());
    ASSERT_EQ(SignIn(), SignInStatus::Success);
    ASSERT_TRUE(ReportScore(5));
    world_.reset();
    SQLite::Database(db, SQLite::OPEN_READWRITE).exec(c.sql);
    const std::string planted = ReadAll(db);
    Open(dir_.Path());
    EXPECT_EQ(SignIn(), SignInStatus::Success);
    EXPECT_TRUE(ReportScore(6));
    EXPECT_EQ(LinesWith(c.says), 1) << "the line names what was found";
    for (const auto& entry : Services().TopScores(kBoard)) EXPECT_NE(entry.score, 999) << "the trigger ran";
    EXPECT_EQ(Services().TopScores(kBoard).size(), 1u) << "a new database";
    world_.reset();
    EXPECT_EQ(ReadAll(dir_.Path() / "services.db.corrupt"), planted) << "kept aside as it was";
    ++n;
  }
  EXPECT_EQ(n, static_cast<int>(std::size(cases)));
}

TEST_F(StoreTest, ATableDroppedByHandIsMadeAgainAndTheOthersKept) {
  Open(dir_.Path());
  ASSERT_EQ(SignIn(), SignInStatus::Success);
  ASSERT_TRUE(Services().Store()->RecordProgress("achievement_kept", 40, 0));
  world_.reset();
  // A missing table is treated unlike a foreign one: it is made again in the same file, as the
  // progress of 40 read back below shows.
  SQLite::Database(dir_.Path() / "services.db", SQLite::OPEN_READWRITE).exec("DROP TABLE scores");
  Open(dir_.Path());
  ASSERT_EQ(SignIn(), SignInStatus::Success);
  EXPECT_TRUE(ReportScore(6));
  ASSERT_TRUE(Services().Achievement("achievement_kept").has_value());
  EXPECT_DOUBLE_EQ(Services().Achievement("achievement_kept")->progress, 40.0);
}

TEST_F(StoreTest, ANewDatabaseCarriesItsSchemaVersion) {
  Open(dir_.Path());
  ASSERT_EQ(SignIn(), SignInStatus::Success);
  world_.reset();
  EXPECT_EQ(UserVersion(dir_.Path() / "services.db"), engine::LocalServiceStore::kSchemaVersion);
}

TEST_F(StoreTest, AFullDiskLosesNoEarlierRow) {
  Open(dir_.Path());
  ASSERT_EQ(SignIn(), SignInStatus::Success);
  ASSERT_TRUE(ReportScore(1000));
  const std::int64_t pages = fs::file_size(dir_.Path() / "services.db") / 4096;
  // Leaves room for one more page than the file has now, so the cap is met after a modest number
  // of rows.
  Services().Store()->LimitPages(static_cast<int>(pages) + 1);
  int kept = 1;
  bool full = false;
  // The bound of 2000 ends the loop if the cap never bites; otherwise it stops at the first
  // refused report.
  for (int i = 0; i < 2000 && !full; ++i) {
    if (ReportScore(i)) {
      ++kept;
    } else {
      full = true;
    }
  }
  ASSERT_TRUE(full) << "the cap was never reached";
  EXPECT_EQ(LinesWith("disk is full"), 1);
  EXPECT_EQ(Services().Store()->ScoreCount(kBoard), kept);
  world_.reset();
  Open(dir_.Path());
  ASSERT_EQ(SignIn(), SignInStatus::Success);
  EXPECT_EQ(Services().Store()->ScoreCount(kBoard), kept);
  // Holds as long as the cap is met before the loop reports anything above 1000.
  EXPECT_EQ(Services().TopScores(kBoard, 1).at(0).score, 1000);
}

// Root writes through file permissions: the check then runs in a child that
// has given them up. Its folder is under the system's temporary folder, which
// any user may reach (the build tree may sit in a home only root can enter).
TEST_F(StoreTest, AReadOnlyDatabaseLeavesServicesUnavailable) {
  // In this style the test program is started again and runs this test from the top as far as
  // EXPECT_EXIT, so the child goes through the setup as well.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const testing_support::TempDir reachable(fs::temp_directory_path());
  const fs::path& dir = reachable.Path();
  Open(dir);
  ASSERT_EQ(SignIn(), SignInStatus::Success);
  ASSERT_TRUE(ReportScore(21));
  world_.reset();
  const fs::path db = dir / "services.db";
  const std::string before = ReadAll(db);
  fs::permissions(db, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // Others may enter and read the folder but not write in it, so the child can reach the database
  // without being able to add files beside it.
  fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                           fs::perms::others_exec);
  // The child reports through its exit code: 3 when it cannot give up root, 1 when a check fails,
  // 0 when all hold. The group is changed before the user, because setgid() would be refused once
  // root is gone. SignIn() comes first in the chain since it activates the services, and the lines
  // are counted after the report.
  EXPECT_EXIT(
      {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) std::_Exit(3);
        Open(dir);
        const bool ok = SignIn() == SignInStatus::InternalError && !Services().IsAvailable() && !ReportScore(5) &&
                        LinesWith(kUnavailableLine) == 1 && LinesWith("read-only") == 1;
        std::_Exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(ReadAll(db), before);
  fs::permissions(dir, fs::perms::owner_all);
}

}  // namespace
