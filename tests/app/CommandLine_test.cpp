// The lanehop program's command line: answers that open no window, clear
// errors, the no-display message, and seeded headless runs that repeat.
#include <gmock/gmock.h>
#include <sys/stat.h>

#include <fstream>
#include <regex>

#include "tests/app/RunLanehop.h"
#include "tests/support/TestWorld.h"

using testing::HasSubstr;
using testing::Not;
using testing_support::RunLanehop;
using testing_support::TempDir;

namespace {

// Runs the lanehop program with chosen arguments and environment, and judges it by its exit code,
// its output and the files it leaves. Tests go through Run, or through Hash when only the final
// state matters. Both use the fixture's temporary home, which is new for each test, so logs and
// preferences do not leak between tests, while successive runs inside one test share it. Exit code
// 2 is expected for a refused option and 1 for a display that cannot be used.
class CommandLineTest : public testing::Test {
 protected:
  testing_support::ProgramRun Run(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
    return RunLanehop(args, home.Path(), env);
  }
  bool LogFileWritten() const { return std::filesystem::exists(home.Path() / "state/lanehop/lanehop.log"); }
  // Returns the run's state hash, or "none" when the output holds no 16-digit one. It checks with
  // EXPECT because ASSERT cannot be used in a function that returns a value, so a failed run still
  // yields a string to compare.
  std::string Hash(const std::vector<std::string>& args) {
    const auto run = Run(args);
    std::smatch m;
    EXPECT_EQ(run.exitCode, 0) << run.output;
    return std::regex_search(run.output, m, std::regex("state hash ([0-9a-f]{16})")) ? m[1].str() : "none";
  }
  TempDir home;
};

TEST_F(CommandLineTest, HelpAndVersionAnswerWithoutAWindowOrAWorld) {
  // A display that cannot be reached: opening a window would fail loudly.
  const std::vector<std::string> env{"DISPLAY=:4321"};
  const auto help = Run({"--help"}, env);
  EXPECT_EQ(help.exitCode, 0);
  for (const char* option : {"--headless", "--frames", "--seconds", "--seed", "--scene", "--screenshot", "--data-dir",
                             "--device", "--audio-out", "--fullscreen", "--version"}) {
    EXPECT_THAT(help.output, HasSubstr(option));
  }
  const auto version = Run({"--version"}, env);
  EXPECT_EQ(version.exitCode, 0);
  // MatchesRegex has to match the whole output, so an extra line, such as a warning, would fail
  // this.
  EXPECT_THAT(version.output, testing::MatchesRegex("lanehop [0-9]+\\.[0-9]+\\.[0-9]+\n"));
  EXPECT_FALSE(LogFileWritten()) << "no world was made";
}

TEST_F(CommandLineTest, BadOptionsAreRefusedClearly) {
  // says is a part of the expected message. The numbers with a leading space or tab check that
  // blanks do not hide the minus sign from the range check.
  struct Case {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {{"--bogus"}, "--bogus"},
      {{"--frames", "-3"}, "--frames: must be 0 or more"},
      {{"--frames", " -7"}, "--frames: must be 0 or more"},
      {{"--seconds", " -5"}, "--seconds: must be 0 or more"},
      {{"--seconds", "\t-0.5"}, "--seconds: must be 0 or more"},
      {{"--seconds", "soon"}, "--seconds"},
      {{"--seconds", "inf"}, "--seconds: must be a finite number, not inf"},
      {{"--seconds", "nan"}, "--seconds: must be a finite number, not nan"},
      {{"--seconds", "1e12"}, "--seconds: must be at most 1000000 seconds"},
      {{"--frames", "1e12"}, "--frames: must be at most 60000000 frames"},
      {{"--frames", "infinity"}, "--frames: must be a finite number"},
      {{"--shadows", "ultra"}, "ultra not in {auto,off,low,medium,high}"},
      {{"--device", "tablet"}, "tablet not in {desktop,phone,phone-notch}"},
      {{"--press", "W"}, "not KEY@SECONDS"},
      {{"--press", "W@nan"}, "not KEY@SECONDS"},
      {{"--audio-out", "x.wav"}, "--audio-out needs --headless"},
      {{"--headless", "--scene", "Nowhere"}, "no scene named 'Nowhere'; the scenes are: MainMenu, "},
      {{"--headless", "--scene", ""}, "--scene: give the name of a scene"},
      {{"--headless", "--data-dir", (home.Path() / "a-file").string()}, "is not a folder"},
      {{"--headless", "--audio-out", "/dev/null"}, "'/dev/null' exists and is not a regular file"},
      {{"--headless", "--audio-out", home.Path().string()}, "exists and is not a regular file"},
  };
  // The table above holds only the path; the file has to exist before the loop reaches the case
  // that passes it as --data-dir.
  std::ofstream(home.Path() / "a-file") << "not a folder";
  for (const auto& c : cases) {
    const auto run = Run(c.args);
    EXPECT_EQ(run.exitCode, 2) << c.args[0] << " " << (c.args.size() > 1 ? c.args[1] : "");
    EXPECT_THAT(run.output, HasSubstr(c.says));
  }
}

// Every output is checked before the run starts: a FIFO, a device or a folder
// is never replaced, a missing folder is not made, and an empty value is a
// mistake rather than an option left out.
TEST_F(CommandLineTest, OutputsAndEmptyValuesAreRefusedBeforeTheRun) {
  // Opening a FIFO for writing normally blocks until a reader opens it, so a program that tried
  // would hang instead of refusing it.
  const auto fifo = home.Path() / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  // Neither the folder nor the file exists; the end of the test looks for the folder, to show that
  // the refused runs did not create it.
  const auto missing = home.Path() / "missing/out";
  // The last case asks for a folder below the FIFO, which cannot be made because pipe is not a
  // folder.
  struct Case {
    std::vector<std::string> args;
    std::string says;
  } cases[] = {
      {{"--headless", "--record", fifo.string()}, "--record: '" + fifo.string() + "' exists and is not a regular file"},
      {{"--headless", "--screenshot", fifo.string()}, "--screenshot: '" + fifo.string() + "' exists and is not"},
      {{"--headless", "--audio-out", fifo.string()}, "--audio-out: '" + fifo.string() + "' exists and is not"},
      {{"--headless", "--record", home.Path().string()}, "exists and is not a regular file"},
      {{"--headless", "--record", missing.string()}, "does not exist"},
      {{"--screenshot", missing.string()}, "does not exist"},
      {{"--headless", "--audio-out", missing.string()}, "does not exist"},
      {{"--headless", "--replay", ""}, "--replay: must not be empty"},
      {{"--headless", "--record", ""}, "--record: must not be empty"},
      {{"--headless", "--frames", ""}, "--frames: must not be empty"},
      {{"--screenshot", ""}, "--screenshot: must not be empty"},
      {{"--headless", "--audio-out", ""}, "--audio-out: must not be empty"},
      {{"--headless", "--data-dir", ""}, "--data-dir: must not be empty"},
      {{"--headless", "--data-dir", (home.Path() / "pipe/data").string()}, "cannot be made"},
  };
  for (const auto& c : cases) {
    const auto run = Run(c.args);
    EXPECT_EQ(run.exitCode, 2) << c.args[1] << " " << c.args.back() << "\n" << run.output;
    EXPECT_THAT(run.output, HasSubstr(c.says));
    EXPECT_THAT(run.output, Not(HasSubstr("Finished after"))) << "refused before the run";
  }
  EXPECT_TRUE(std::filesystem::is_fifo(fifo));
  EXPECT_FALSE(std::filesystem::exists(missing.parent_path()));
}

TEST_F(CommandLineTest, WithoutADisplayItSaysHowToRunHeadlessAndFails) {
  // Two failures are told apart: no display named at all, and one named that does not answer. The
  // second case also picks SDL's dummy audio driver, so that no sound device is needed.
  struct Case {
    std::vector<std::string> env;
    const char* says;
  } cases[] = {
      {{}, "no display was found"},
      // Set, but nothing listens there.
      {{"DISPLAY=:4321", testing_support::kNoLibraryLeakCheck, "SDL_AUDIODRIVER=dummy"},
       "the display could not be reached"},
  };
  for (const auto& c : cases) {
    // Without --headless the program needs a window; the small --frames keeps the run short should
    // it open one after all.
    const auto run = Run({"--frames", "5"}, c.env);
    EXPECT_EQ(run.exitCode, 1) << "the game did not run";
    EXPECT_THAT(run.output, HasSubstr(c.says));
    EXPECT_THAT(run.output, HasSubstr("lanehop --headless"));
    EXPECT_THAT(run.output, Not(HasSubstr("Finished after")));
  }
}

TEST_F(CommandLineTest, ASeededHeadlessRunRepeatsExactly) {
  // At 60 frames a second, 240 frames are 4 seconds, so the press at 0.5 seconds below falls near
  // frame 30, well inside the run.
  const std::vector<std::string> base{"--headless", "--scene", "Playground", "--frames", "240", "--print-hash"};
  auto with = [&](const char* seed) {
    auto args = base;
    args.insert(args.end(), {"--seed", seed});
    return args;
  };
  const std::string first = Hash(with("11"));
  // Without this, runs that print no hash would all give "none" and pass as equal.
  EXPECT_NE(first, "none");
  EXPECT_EQ(Hash(with("11")), first);
  // Shows that the hash depends on the seed; a constant hash would pass the check above.
  EXPECT_NE(Hash(with("12")), first);
  // A scripted hop moves the character: the same seed, another world, and again the same.
  auto hopping = with("11");
  hopping.insert(hopping.end(), {"--press", "W@0.5"});
  const std::string hopped = Hash(hopping);
  EXPECT_NE(hopped, first);
  EXPECT_EQ(Hash(hopping), hopped);
}

TEST_F(CommandLineTest, TheLogFileNamesVersionPathsAndDevice) {
  const auto run = Run({"--headless", "--frames", "3", "--device", "phone-notch"});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const auto log = testing_support::ReadBack(home.Path() / "state/lanehop/lanehop.log");
  ASSERT_TRUE(log);
  // This and the pattern below expect major version 0 and need changing when the version reaches
  // 1.
  EXPECT_THAT(*log, HasSubstr("lanehop 0."));
  EXPECT_THAT(*log, HasSubstr((home.Path() / "data").string()));
  EXPECT_THAT(*log, HasSubstr("device phone-notch (1170x2532, mobile)"));
  EXPECT_THAT(*log, testing::ContainsRegex("(^|\n) *[0-9]+\\.[0-9]{3} lanehop 0\\.")) << "lines begin with seconds";
}

// What the preferences say while loading reaches the log file, and each run
// starts a fresh log, keeping the previous ones numbered.
TEST_F(CommandLineTest, PreferenceWarningsReachTheLogAndEachRunStartsAFreshOne) {
  std::filesystem::create_directories(home.Path() / "data");
  std::ofstream(home.Path() / "data/preferences.json") << "{broken";
  // The frame counts 1 and 2 mark the runs, so the checks below can tell which run wrote which
  // log: the second run moves the first one's log to lanehop.1.log.
  ASSERT_EQ(Run({"--headless", "--frames", "1"}).exitCode, 0);
  ASSERT_EQ(Run({"--headless", "--frames", "2"}).exitCode, 0);
  const auto state = home.Path() / "state/lanehop";
  // A missing log becomes an empty string, which then fails the HasSubstr checks.
  const auto last = testing_support::ReadBack(state / "lanehop.log").value_or("");
  const auto previous = testing_support::ReadBack(state / "lanehop.1.log").value_or("");
  EXPECT_THAT(previous, HasSubstr("Preferences: "));
  EXPECT_THAT(previous, HasSubstr("could not be read"));
  EXPECT_THAT(previous, HasSubstr("Finished after 1 frames"));
  EXPECT_THAT(last, HasSubstr("Finished after 2 frames"));
  EXPECT_THAT(last, Not(HasSubstr("Finished after 1 frames"))) << "not appended to the last run's";
}

}  // namespace
