// The game's files under trouble: corrupt and hand-edited preferences, floats
// at the edge of their range, temporary files a crash left, durable renames,
// and a log that starts afresh each run and survives a disk it cannot write.
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <unistd.h>

#include <cfloat>
#include <cmath>
#include <fstream>
#include <limits>

#include "engine/core/JsonNumbers.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing::HasSubstr;
using testing_support::WorldTest;

namespace {

// Damages or plants files on disk, then lets a new run of the engine meet them and checks three
// things: the values read back, the files left in the folder and the lines logged. The preference
// tests edit the file behind the running world and call Restart, because the file is read when a
// world starts. The log tests mostly drive a Logger directly, with echo off, and read the file
// back once the lines are written. The number tests call the two JSON helpers alone, without a
// world.
constexpr float kInf = std::numeric_limits<float>::infinity();

class FilesTest : public WorldTest {
 protected:
  // The stream is a temporary, so it is flushed and closed at the end of the statement and the
  // text is complete on disk before a following Restart reads it.
  void WritePreferences(const std::string& text) { std::ofstream(DataDir() / "preferences.json") << text; }
  std::vector<std::string> Names(const std::string& fragment) const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(DataDir())) {
      const std::string name = e.path().filename().string();
      if (name.find(fragment) != std::string::npos) names.push_back(name);
    }
    // Directory iteration has no defined order. Sorting makes results comparable, and for names
    // that carry a time stamp it also puts the oldest first.
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST(JsonNumbersTest, FloatsAreRoundedOnceAndOnlyBeyondTheirRangeAreInfinite) {
  struct Case {
    double in;
    float out;
  } cases[] = {
      {3.4028235e+38, FLT_MAX},  // FLT_MAX's shortest text lies beyond FLT_MAX as a double
      {-3.4028235e+38, -FLT_MAX},
      {static_cast<double>(FLT_MAX), FLT_MAX},
      {0x1.fffffefffffffp127, FLT_MAX},  // just short of halfway to 2^128
      {0x1.ffffffp127, kInf},            // halfway rounds to even: infinity
      {1e39, kInf},
      {-1e39, -kInf},
      {std::numeric_limits<double>::max(), kInf},
      {0.1, 0.1f},
      {1e-50, 0.0f},
  };
  for (const Case& c : cases) EXPECT_EQ(NarrowToFloat(c.in), c.out) << c.in;
  // NaN compares unequal to itself, so it cannot sit in the table above, which uses equality.
  EXPECT_TRUE(std::isnan(NarrowToFloat(std::nan(""))));
}

TEST(JsonNumbersTest, OnlyNumbersBeyondADoublesRangeAreClamped) {
  // The clamp works on the text before it is parsed. It has to leave quoted text alone, even after
  // an escaped quote inside a key, and it leaves 1e-400 as it is because that is too small, not
  // too large.
  EXPECT_EQ(ClampHugeJsonNumbers(R"({"a": 1e400, "b": -2E+999, "c": 1.5, "d": "1e400", "e\"1e400": [7,1e-400]})"),
            R"({"a": 1.7976931348623157e308, "b": -1.7976931348623157e308, "c": 1.5, "d": "1e400", )"
            R"("e\"1e400": [7,1e-400]})");
}

TEST_F(FilesTest, FloatPreferencesReadBackBitForBitAndInfinitiesSurvive) {
  const float values[] = {FLT_MAX, -FLT_MAX, kInf, -kInf, FLT_MIN, 0.1f, -0.0f, 1e-45f};
  for (std::size_t i = 0; i < std::size(values); ++i) Preferences::SetFloat(fmt::format("f{}", i), values[i]);
  Restart();
  for (std::size_t i = 0; i < std::size(values); ++i) {
    const std::string key = fmt::format("f{}", i);
    ASSERT_TRUE(Preferences::HasKey(key)) << values[i];
    // Compares bits because == would accept 0.0 for -0.0. The list also holds 1e-45f, the smallest
    // subnormal float, which is lost if the text is rounded too early.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(Preferences::GetFloat(key)), std::bit_cast<std::uint32_t>(values[i]))
        << values[i];
  }
  EXPECT_FALSE(Logged("ignoring")) << "nothing dropped";
}

TEST_F(FilesTest, HandEditedFloatsAtTheEdgeReadAsTheirValueOrTheInfinityOnTheirSide) {
  WritePreferences(R"({"max": 3.4028235e+38, "over": 1e400, "under": -1e400, "player": 2, "text": "1e400"})");
  Restart();
  EXPECT_EQ(Preferences::GetFloat("max"), FLT_MAX);
  EXPECT_EQ(Preferences::GetFloat("over"), kInf);
  EXPECT_EQ(Preferences::GetFloat("under"), -kInf);
  EXPECT_EQ(Preferences::GetInt("player"), 2) << "the rest of the file is kept";
  EXPECT_EQ(Preferences::GetString("text"), "1e400");
  EXPECT_FALSE(Logged("could not be read"));
  // A changed value makes the preferences be saved again, so the second restart reads a file the
  // engine wrote and no longer the hand-made one.
  Preferences::SetInt("player", 3);  // written back: the infinities read as themselves again
  Restart();
  EXPECT_EQ(Preferences::GetFloat("over"), kInf);
  EXPECT_EQ(Preferences::GetFloat("under"), -kInf);
  EXPECT_EQ(Preferences::GetInt("player"), 3);
}

TEST_F(FilesTest, EachCorruptPreferencesFileIsKeptAsideWithItsTimeAndTheLastFiveStay) {
  for (int i = 0; i < 7; ++i) {
    // The doubled brace is fmt's escape for a single one, so the file reads "{not json 3" in round
    // 3. The number tells later which round a kept file came from.
    WritePreferences(fmt::format("{{not json {}", i));
    Restart();
    EXPECT_FALSE(Preferences::HasKey("player"));
  }
  EXPECT_TRUE(Logged("could not be read"));
  const auto kept = Names(".corrupt");
  ASSERT_EQ(kept.size(), 5u);
  // The fields have fixed widths, so sorting by name is sorting by time. The check of the contents
  // below depends on that order.
  EXPECT_THAT(kept[0], testing::MatchesRegex("preferences\\.json\\.[0-9]{8}T[0-9]{6}\\.[0-9]{3}Z-[0-9]{2}\\.corrupt"));
  // The newest five, oldest first: the files of runs 2 to 6.
  for (std::size_t i = 0; i < kept.size(); ++i) {
    EXPECT_EQ(testing_support::ReadBack(DataDir() / kept[i]).value_or(""), fmt::format("{{not json {}", i + 2));
  }
  Preferences::SetInt("player", 1);
  Restart();  // shutdown saves too
  EXPECT_EQ(Preferences::GetInt("player"), 1);
}

TEST_F(FilesTest, StaleTemporaryFilesOfTheGameAreRemovedAtStart) {
  std::filesystem::create_directories(DataDir());
  // A process that cannot exist (beyond the kernel's pid limit), and this one: both stale.
  const std::string stale[] = {"preferences.json.lanehop-99999999.tmp",
                               fmt::format("123.save.lanehop-{}.tmp", getpid())};
  // A writer that is running (pid 1 always is), and files of other naming: kept.
  const std::string kept[] = {"preferences.json.lanehop-1.tmp", "notes.tmp", "x.lanehop-abc.tmp"};
  // These files appear while the first world is already running. The clean-up belongs to the start
  // of a world, so nothing is expected to vanish before Restart.
  for (const auto& n : stale) std::ofstream(DataDir() / n) << "half";
  for (const auto& n : kept) std::ofstream(DataDir() / n) << "mine";
  Restart();
  for (const auto& n : stale) EXPECT_FALSE(std::filesystem::exists(DataDir() / n)) << n;
  for (const auto& n : kept) EXPECT_TRUE(std::filesystem::exists(DataDir() / n)) << n;
  EXPECT_TRUE(Logged("left by a save that was cut short", LogLevel::Info));
}

TEST_F(FilesTest, EverySaveSyncsItsFolderOnce) {
  // Counted from here, since work done before this point may have synced folders as well. The
  // checks below compare differences.
  const auto before = DirectorySyncCount();
  WriteFileAtomic(DataDir() / "a.save", "1");
  EXPECT_EQ(DirectorySyncCount(), before + 1);
  Preferences::SetInt("player", 1);
  World().RunFrames(10);  // saved once, at the end of the first frame
  EXPECT_EQ(DirectorySyncCount(), before + 2);
  EXPECT_TRUE(SyncDirectory(DataDir()));
  // A folder that cannot be opened is reported through the return value.
  EXPECT_FALSE(SyncDirectory(DataDir() / "missing"));
}

// ---- the log

TEST(LogFileTest, EachRunStartsAFreshLogAndKeepsThePreviousFour) {
  testing_support::TempDir dir;
  const auto path = dir.Path() / "lanehop.log";
  for (int run = 1; run <= 6; ++run) {
    // The logger lives for one pass of the loop, so its file is closed before the next one opens
    // the same path and shifts the older logs up by one number.
    Logger log;
    log.echo = false;
    ASSERT_TRUE(log.OpenFile(path));
    log.Write(LogLevel::Info, fmt::format("run {}", run));
  }
  const std::pair<const char*, const char*> expected[] = {{"lanehop.log", "run 6"},
                                                          {"lanehop.1.log", "run 5"},
                                                          {"lanehop.2.log", "run 4"},
                                                          {"lanehop.3.log", "run 3"},
                                                          {"lanehop.4.log", "run 2"}};
  for (const auto& [name, text] : expected) {
    const auto content = testing_support::ReadBack(dir.Path() / name);
    ASSERT_TRUE(content) << name;
    // The pattern has to match the whole content, so it also proves that a log holds the line of
    // its own run and nothing from another.
    EXPECT_THAT(*content, testing::MatchesRegex(" *[0-9]+\\.[0-9]{3} " + std::string(text) + "\n")) << name;
  }
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "lanehop.5.log"));
}

TEST(LogFileTest, LinesBeginWithTheSecondsSinceStart) {
  testing_support::TempDir dir;
  Logger log;
  log.echo = false;
  ASSERT_TRUE(log.OpenFile(dir.Path() / "lanehop.log"));
  log.Write(LogLevel::Warning, "first");
  log.Write(LogLevel::Info, "second");
  const std::string content = testing_support::ReadBack(dir.Path() / "lanehop.log").value_or("");
  // Only the warning carries a label; an info line goes straight from the time to its text. The
  // leading 0 expects both lines within the first second.
  EXPECT_THAT(content, testing::MatchesRegex(" *0\\.[0-9]{3} warning: first\n *0\\.[0-9]{3} second\n"));
}

TEST(LogFileTest, AnUnwritableLogFileIsSaidOnceAndLinesGoToStandardError) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  Logger log;
  log.echo = false;
  ASSERT_TRUE(log.OpenFile("/dev/full"));  // opens, but every write fails: a full disk
  // Echo is off and capturing starts after the open, so what is caught here comes from the
  // fallback for failed writes.
  testing::internal::CaptureStderr();
  log.Write(LogLevel::Info, "one");
  log.Write(LogLevel::Info, "two");
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_THAT(err, HasSubstr("cannot write the log file /dev/full"));
  // The first and the last match are at the same place only if the text occurs once. The same
  // trick is used for the repeated warning in the flood test below.
  EXPECT_EQ(err.find("cannot write"), err.rfind("cannot write")) << "said once";
  EXPECT_THAT(err, HasSubstr("one\n"));
  EXPECT_THAT(err, HasSubstr("two\n"));
  EXPECT_TRUE(std::filesystem::exists("/dev/full")) << "a device is never rotated away";
}

// A replay of a hundred thousand pads with long names, or any other flood:
// long lines are cut, a line said again is counted, and a run stops at its cap.
TEST(LogFileTest, ARunLogsAtMostItsCapCuttingLongLinesAndCountingRepeats) {
  testing_support::TempDir dir;
  const auto path = dir.Path() / "lanehop.log";
  const std::string longName(3 * Logger::kMaxLineBytes, 'n');
  {
    // The block ends the logger's life before the file is read. The closing line about what was
    // left out is expected as the very last one.
    Logger log;
    log.echo = false;
    ASSERT_TRUE(log.OpenFile(path));
    for (int i = 0; i < 1000; ++i) log.Write(LogLevel::Warning, "the same warning");
    log.Write(LogLevel::Info, "Gamepad 1 connected: " + longName);
    // Each of these lines is cut to about the line limit, so this many of them come to roughly
    // twice the cap and the run must start leaving lines out.
    for (std::uint64_t i = 0; i < 2 * Logger::kMaxRunBytes / Logger::kMaxLineBytes; ++i) {
      log.Write(LogLevel::Info, fmt::format("Gamepad {} connected: {}", i, longName));
    }
  }
  const std::string content = testing_support::ReadBack(path).value_or("");
  // The four extra lines of room allow for the notes the logger adds about repeats and omissions.
  EXPECT_LE(content.size(), Logger::kMaxRunBytes + 4 * Logger::kMaxLineBytes);
  EXPECT_THAT(content, HasSubstr("warning: the same warning\n"));
  EXPECT_THAT(content, HasSubstr("(the line above came 999 more times)"));
  EXPECT_EQ(content.find("the same warning"), content.rfind("the same warning"));
  // 21 is the length of "Gamepad 1 connected: ". With a limit of L the whole line has 3L + 21
  // bytes, so 2L + 21 are reported as cut.
  EXPECT_THAT(content, HasSubstr(fmt::format("... ({} more bytes)", longName.size() + 21 - Logger::kMaxLineBytes)));
  EXPECT_THAT(content, testing::Not(HasSubstr(longName)));
  EXPECT_THAT(content,
              testing::ContainsRegex(fmt::format("[0-9]+ more log lines were left out: a run logs at most {} MiB\n$",
                                                 Logger::kMaxRunBytes >> 20)));
}

TEST(LogFileTest, TheLogOpensBeforeThePreferencesAreRead) {
  testing_support::TempDir dir;
  std::ofstream(dir.Path() / "preferences.json") << "{broken";
  WorldOptions options;
  options.dataDir = dir.Path();
  options.echoLog = false;
  // Nobody makes the state folder here, so it has to be created on the way to opening the log.
  // Were the preferences read first, their warning would miss this file.
  options.logFile = dir.Path() / "state" / "lanehop.log";
  { World world(options); }
  EXPECT_THAT(testing_support::ReadBack(options.logFile).value_or(""), HasSubstr("could not be read"));
}

}  // namespace
