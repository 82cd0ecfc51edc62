// lanehop --record and --replay as a player runs them: a run recorded
// headless or in a window plays back to the same state hash, at any speed,
// headless or in a window; a damaged replay, or one of another version, is
// refused whole with exit code 2.
#include <fcntl.h>
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <sstream>
#include <thread>

#include "app/ReplayFile.h"
#include "app/ReplayLimits.h"
#include "engine/core/Version.h"
#include "tests/app/RunLanehop.h"
#include "tests/support/TestWorld.h"

using testing::HasSubstr;
using testing::Not;
using testing_support::ProgramRun;

namespace {

// Gives an empty string for a file that cannot be opened. RunUntilSignalled relies on this when it
// polls before the program has created its output.
std::string Read(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void Write(const std::filesystem::path& p, const std::string& text) {
  // The unnamed stream is closed at the end of this statement, so the file is complete before a
  // program is started on it.
  std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
}

std::string HashIn(const ProgramRun& run) {
  std::smatch m;
  // "none" stands for a run that printed no hash. Two such runs would compare equal, so a test
  // that compares hashes should first rule it out.
  return std::regex_search(run.output, m, std::regex("state hash ([0-9a-f]{16})")) ? m[1].str() : "none";
}

// Every file of the data directory with its bytes, to see that a replay leaves it alone.
std::map<std::string, std::string> Contents(const std::filesystem::path& dir) {
  std::map<std::string, std::string> files;
  // A directory that does not exist counts as empty; without this check the iterator would throw.
  if (!std::filesystem::is_directory(dir)) return files;
  for (const auto& e : std::filesystem::directory_iterator(dir)) files[e.path().filename().string()] = Read(e.path());
  return files;
}

// A replay of this version that idles through `frames` frames of `seconds` each.
app::ReplayFile IdleReplay(std::uint64_t frames, double seconds) {
  app::ReplayFile file;
  // The program's own version goes in, or the file would be refused as another version's before
  // the test reached its point.
  file.header = {.game = engine::kVersion, .seed = 1, .scene = "Playground", .frames = frames};
  // One record covers all the frames, so the file is as small for sixty million frames as for one.
  file.deltas = {{seconds, frames}};
  return file;
}

// The replay data folders in `tmp`.
std::vector<std::string> ReplayFolders(const std::filesystem::path& tmp) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(tmp)) {
    const std::string name = e.path().filename().string();
    // The prefix takes in folders such as lanehop-replay-data-live00 and leaves out others such as
    // lanehop-other.
    if (name.starts_with("lanehop-replay")) names.push_back(name);
  }
  return names;
}

// lanehop started as RunLanehop starts it, but not waited for: it is sent
// `signal` half a second after its output shows `ready`, then given a few seconds to end.
struct SignalledRun {
  bool ended = false;  // within the time given
  int status = 0;      // as waitpid gives it
  std::string output;
};

// Waits up to 60 s for the ready text, lets the program run on for half a second, sends the signal
// and allows 10 s for the end. If the text never shows, or the program exits before the signal,
// ended stays false.
SignalledRun RunUntilSignalled(const std::vector<std::string>& args, const std::filesystem::path& home,
                               const std::vector<std::string>& env, const std::string& ready, int signal) {
  const std::filesystem::path out = home / "signalled.txt";
  const pid_t pid = testing_support::StartProgram(LANEHOP_BINARY, args, home, env, out);
  SignalledRun run;
  using Clock = std::chrono::steady_clock;
  // Asks every 20 ms until the condition holds or the time is up, and says which. The steady clock
  // keeps a change of the system time from stretching or cutting the wait.
  auto poll = [&](Clock::duration within, const std::function<bool()>& done) {
    for (const auto end = Clock::now() + within; Clock::now() < end;) {
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  };
  bool gone = false;
  // With WNOHANG waitpid returns 0 while the child runs and its pid once it has ended. That works
  // once per child, as a later call would fail, so gone remembers the answer and stops further
  // calls.
  auto exited = [&] { return gone = gone || waitpid(pid, &run.status, WNOHANG) == pid; };
  const bool isReady = poll(std::chrono::seconds(60), [&] {
    run.output = Read(out);
    // An early exit ends the wait too, so a program that fails at the start does not cost the full
    // 60 s. In that case gone is set and no signal is sent.
    return run.output.find(ready) != std::string::npos || exited();
  });
  // Once the child has been waited for, its pid may be given to another process, so nothing may be
  // sent to it any more.
  if (isReady && !gone) {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // well into what it does next
    kill(pid, signal);
    run.ended = poll(std::chrono::seconds(10), exited);
  }
  // A child that never got ready or outlived the signal is killed and waited for, so that no
  // process is left behind when the test ends.
  if (!gone) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  // Read again because the program may have written more since the last poll, up to its very end.
  run.output = Read(out);
  return run;
}

// googletest builds a new fixture for each test, so each has its own home directory. The runs
// within one test share it, and with it the data directory that StartProgram sets.
class ReplayTest : public ::testing::Test {
 protected:
  ProgramRun Lanehop(std::vector<std::string> args, const std::vector<std::string>& env = {}) {
    return testing_support::RunLanehop(args, home.Path(), env);
  }
  std::string File(const char* name) const { return (home.Path() / name).string(); }
  // A seeded scripted run of the single-player scene, hopping about, with preferences kept from before.
  ProgramRun Record(const std::string& file, const std::vector<std::string>& more = {}) {
    // Has to come first: opening a file for writing does not create its directory.
    std::filesystem::create_directories(home.Path() / "data");
    Write(home.Path() / "data" / "preferences.json", "{\"Replay/Test\": 3}\n");
    // Four presses, all within the 4 seconds the run lasts. The fixed seed and the preferences
    // written above give every recording the same start.
    std::vector<std::string> args{"--headless", "--scene", "Gameplay-Single", "--seconds",    "4",        "--seed",
                                  "7",          "--press", "W@0.5",           "--press",      "A@1",      "--press",
                                  "W@1.5",      "--press", "D@2.25",          "--print-hash", "--record", file};
    args.insert(args.end(), more.begin(), more.end());
    return Lanehop(args);
  }
  testing_support::TempDir home;
};

TEST_F(ReplayTest, AScriptedHeadlessRunReplaysToTheSameHashAtAnySpeed) {
  const ProgramRun recorded = Record(File("run.replay"));
  ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
  const std::string hash = HashIn(recorded);
  ASSERT_NE(hash, "none");
  const ProgramRun unpressed =
      Lanehop({"--headless", "--scene", "Gameplay-Single", "--seconds", "4", "--seed", "7", "--print-hash"});
  ASSERT_NE(HashIn(unpressed), hash) << "the presses must matter, or the replay proves nothing";

  const auto dataBefore = Contents(home.Path() / "data");
  // The empty string stands for leaving the option out, so the default speed is tested along with
  // 8 and 1000.
  for (const char* speed : {"", "8", "1000"}) {
    std::vector<std::string> args{"--headless", "--replay", File("run.replay"), "--print-hash"};
    if (*speed) args.insert(args.end(), {"--replay-speed", speed});
    const ProgramRun replayed = Lanehop(args);
    EXPECT_EQ(replayed.exitCode, 0) << replayed.output;
    EXPECT_EQ(HashIn(replayed), hash) << "speed " << speed << "\n" << replayed.output;
    // 4 seconds at 60 frames a second are 240. A faster replay must still play every frame, not
    // skip some to keep pace.
    EXPECT_THAT(replayed.output, HasSubstr("Finished after 240 frames"));
  }
  EXPECT_EQ(Contents(home.Path() / "data"), dataBefore) << "a replay plays in a data directory of its own";
}

TEST_F(ReplayTest, AWindowedRunReplaysHeadlessAndInAWindowToTheSameHash) {
  // StartProgram clears SDL_VIDEODRIVER before it applies these entries, so the offscreen driver
  // set here is the one that counts. No display or sound device is needed.
  const std::vector<std::string> window{"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy",
                                        testing_support::kNoLibraryLeakCheck};
  const ProgramRun recorded = Lanehop({"--scene", "Gameplay-Single", "--frames", "60", "--press", "W@0.2", "--press",
                                       "D@0.4", "--print-hash", "--record", File("window.replay")},
                                      window);
  ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
  const std::string hash = HashIn(recorded);
  const std::string text = Read(File("window.replay"));
  // Real frame times vary; each kept as it was, so the clock's millisecond comes back too.
  std::size_t timeLines = 0;
  // Counts the lines that start with "t ". Equal frame times in a row share one line, so a run at
  // a fixed step would have a single one; more than two show that the times really varied.
  for (std::size_t at = text.find("\nt "); at != std::string::npos; at = text.find("\nt ", at + 1)) ++timeLines;
  EXPECT_GT(timeLines, 2u) << text.substr(0, 400);

  const ProgramRun headless = Lanehop({"--headless", "--replay", File("window.replay"), "--print-hash"});
  EXPECT_EQ(headless.exitCode, 0) << headless.output;
  EXPECT_EQ(HashIn(headless), hash) << headless.output;
  const ProgramRun windowed =
      Lanehop({"--replay", File("window.replay"), "--replay-speed", "1000", "--print-hash"}, window);
  EXPECT_EQ(windowed.exitCode, 0) << windowed.output;
  EXPECT_EQ(HashIn(windowed), hash) << windowed.output;
}

TEST_F(ReplayTest, ADamagedOrForeignReplayIsRefusedWhole) {
  ASSERT_EQ(Record(File("good.replay")).exitCode, 0);
  const std::string good = Read(File("good.replay"));
  const std::string version = std::string("\"game\":\"") + engine::kVersion + "\"";
  ASSERT_THAT(good, HasSubstr(version));
  // Changes the first match in a copy of the good file. All the edits made with it are in the
  // header, so the body still fits its length and hash and only the edited field can be the reason
  // for refusal. The text to replace must be there, since replace throws when find comes back with
  // nothing.
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string s = good;
    s.replace(s.find(from), from.size(), to);
    return s;
  };
  // Where the body starts, just after the header's line. The case of one changed byte swaps the
  // body's third byte for a 7, so the length still fits and only the hash can tell.
  const std::size_t body = good.find('\n') + 1;
  struct Case {
    const char* name;
    std::function<std::string()> make;
    const char* says;
  };
  const Case cases[] = {
      {"cut short", [&] { return good.substr(0, good.size() - 4); }, "damaged"},
      {"one changed byte", [&] { return good.substr(0, body + 2) + "7" + good.substr(body + 3); }, "damaged"},
      {"another version", [&] { return replaced(version, "\"game\":\"0.0.9\""); }, "recorded by lanehop 0.0.9"},
      {"another format", [&] { return replaced("\"version\":1", "\"version\":2"); }, "format"},
      {"a data file with a path", [&] { return replaced("\"data\":{", "\"data\":{\"../x\":\"\","); },
       "not a plain file name"},
      {"not a replay", [] { return std::string("{\"hello\": 1}\nt 1 1\n"); }, "not a lanehop replay"},
      {"empty", [] { return std::string(); }, "not a lanehop replay"},
  };
  for (const Case& c : cases) {
    Write(File("bad.replay"), c.make());
    const ProgramRun run = Lanehop({"--headless", "--replay", File("bad.replay"), "--print-hash"});
    EXPECT_EQ(run.exitCode, 2) << c.name << "\n" << run.output;
    EXPECT_THAT(run.output, HasSubstr(c.says)) << c.name;
    // The hash is asked for on the command line, so its absence shows that the run stopped before
    // it got that far.
    EXPECT_THAT(run.output, Not(HasSubstr("state hash"))) << c.name << ": nothing of it is played";
  }
  const ProgramRun missing = Lanehop({"--headless", "--replay", File("none.replay")});
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_THAT(missing.output, HasSubstr("cannot read the replay"));
}

TEST_F(ReplayTest, WhatAReplayHoldsCannotBeGivenBesideIt) {
  Write(File("r.replay"), "");
  // Options whose values the replay brings itself, a recording made while replaying, speeds of
  // zero and infinity, and a speed with no replay to apply it to.
  const std::vector<std::vector<std::string>> refused{
      {"--replay", File("r.replay"), "--seed", "3"},          {"--replay", File("r.replay"), "--scene", "Playground"},
      {"--replay", File("r.replay"), "--press", "W@1"},       {"--replay", File("r.replay"), "--record", File("x")},
      {"--replay", File("r.replay"), "--replay-speed", "0"},  {"--replay-speed", "2"},
      {"--replay", File("r.replay"), "--replay-speed", "inf"}};
  for (const auto& args : refused) {
    auto with = args;
    with.insert(with.begin(), "--headless");
    const ProgramRun run = Lanehop(with);
    EXPECT_EQ(run.exitCode, 2) << testing::PrintToString(args) << "\n" << run.output;
  }
}

TEST_F(ReplayTest, AHostileReplayIsRefusedUpFrontWithTheCapNamed) {
  using Limits = app::ReplayLimits;
  struct HostileCase {
    const char* name;
    std::function<app::ReplayFile()> make;
    std::string says;
  };
  const HostileCase cases[] = {
      {"sixty million frames in a small file", [] { return IdleReplay(60'000'000, 1.0 / 60.0); },
       fmt::format("more than the {} a replay may hold", Limits::kMaxFrames)},
      {"a frame of a million seconds", [] { return IdleReplay(1, 1e6); },
       fmt::format("longer than the {} s a frame may take", Limits::kMaxFrameSeconds)},
      {"300,000 empty data files",
       [] {
         app::ReplayFile file = IdleReplay(1, 0.0);
         // The names f0, f1 and so on are all different, so it is the number of files that is too
         // high and not a repeated name.
         for (int i = 0; i < 300'000; ++i) file.header.dataFiles.emplace_back(fmt::format("f{}", i), "");
         return file;
       },
       fmt::format("more than the {} data files", Limits::kMaxDataFiles)},
      {"a data file name of 255 characters",
       [] {
         app::ReplayFile file = IdleReplay(1, 0.0);
         file.header.dataFiles.emplace_back(std::string(255, 'n'), "x");
         return file;
       },
       fmt::format("longer than the {} a data file name may have", Limits::kMaxDataFileNameBytes)},
  };
  for (const HostileCase& c : cases) {
    // Written by the program's own Serialize, so format, length and hash are in order and only the
    // cap stands in the way.
    Write(File("hostile.replay"), c.make().Serialize());
    const ProgramRun run = Lanehop({"--headless", "--replay", File("hostile.replay"), "--print-hash"});
    EXPECT_EQ(run.exitCode, 2) << c.name << "\n" << run.output;
    EXPECT_THAT(run.output, HasSubstr(c.says)) << c.name;
    EXPECT_THAT(run.output, Not(HasSubstr("state hash"))) << c.name;
  }
  // A speed so small that a frame's wait would not fit a clock.
  Write(File("idle.replay"), IdleReplay(1, 0.0).Serialize());
  // A wait grows as the speed shrinks: 1 s of replay at speed 0.001 would take 1000 s. The signal
  // test below runs at 0.01, which is accepted, so 0.001 is refused not far below the limit.
  for (const char* speed : {"1e-300", "0.001"}) {
    const ProgramRun run = Lanehop({"--headless", "--replay", File("idle.replay"), "--replay-speed", speed});
    EXPECT_EQ(run.exitCode, 2) << speed << "\n" << run.output;
    EXPECT_THAT(run.output, HasSubstr(fmt::format("must be from {}", Limits::kMinSpeed))) << speed;
  }
}

// A signal ends a replay at once, wherever it is, and the replay's data folder goes with it.
TEST_F(ReplayTest, ASignalEndsAReplayPromptlyAndTakesItsDataFolder) {
  const std::filesystem::path tmp = home.Path() / "tmp";
  std::filesystem::create_directories(tmp);
  // The runs make their folders under this TMPDIR, so one found there later was left by this test
  // and not by another program.
  const std::string tmpdir = "TMPDIR=" + tmp.string();
  struct SignalCase {
    const char* name;
    app::ReplayFile replay;
    std::vector<std::string> args;
    std::vector<std::string> env;
    const char* ready;  // in the output once it plays
    int signal;
  };
  // 500,000 frames of 1/60 s are about 8,333 s of play, meant to be far from over when the signal
  // comes. The data file gives the replay's folder something to hold.
  app::ReplayFile withData = IdleReplay(500'000, 1.0 / 60.0);
  withData.header.dataFiles = {{"preferences.json", "{}\n"}};
  const SignalCase cases[] = {
      // The longest frame at the slowest pace: the first wait alone lasts minutes.
      {"a window waiting between frames",
       IdleReplay(3, app::ReplayLimits::kMaxFrameSeconds),
       {"--replay-speed", "0.01"},
       {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy", testing_support::kNoLibraryLeakCheck},
       "Devices:",
       SIGTERM},
      {"a headless run playing frames", withData, {"--headless"}, {}, "Replaying", SIGINT},
  };
  for (const SignalCase& c : cases) {
    Write(File("long.replay"), c.replay.Serialize());
    std::vector<std::string> args{"--replay", File("long.replay")};
    args.insert(args.end(), c.args.begin(), c.args.end());
    std::vector<std::string> env = c.env;
    env.push_back(tmpdir);
    const auto started = std::chrono::steady_clock::now();
    const SignalledRun run = RunUntilSignalled(args, home.Path(), env, c.ready, c.signal);
    if (!run.ended) {
      ADD_FAILURE() << c.name << ": still running 10 s after the signal\n" << run.output;
      // Without an end there is no status to read, and the checks below would only repeat the
      // failure.
      continue;
    }
    // The program has to die of the signal itself; an exit code of 128 plus the signal would not
    // pass. WIFSIGNALED comes first because WTERMSIG means something only when it holds.
    EXPECT_TRUE(WIFSIGNALED(run.status) && WTERMSIG(run.status) == c.signal)
        << c.name << ": status " << run.status << "\n"
        << run.output;
    // Counts from before the start, so it covers getting ready too. The window's first wait alone
    // would last longer than this, so the signal must have cut it short.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(60)) << c.name;
    EXPECT_THAT(ReplayFolders(tmp), testing::IsEmpty()) << c.name;
  }
}

TEST_F(ReplayTest, DataFoldersLeftByRunsCutShortAreRemovedAtTheNextStart) {
  const std::filesystem::path tmp = home.Path() / "tmp";
  std::filesystem::create_directories(tmp);
  const std::string tmpdir = "TMPDIR=" + tmp.string();
  app::ReplayFile replay = IdleReplay(500'000, 1.0 / 60.0);
  replay.header.dataFiles = {{"preferences.json", "{}\n"}};
  Write(File("long.replay"), replay.Serialize());
  // Nothing can tidy up after SIGKILL: the folder stays until the next start.
  const SignalledRun killed =
      RunUntilSignalled({"--headless", "--replay", File("long.replay")}, home.Path(), {tmpdir}, "Replaying", SIGKILL);
  ASSERT_TRUE(killed.ended) << killed.output;
  const auto left = ReplayFolders(tmp);
  // Exactly one, so that left[0] below is the folder of the killed run.
  ASSERT_EQ(left.size(), 1u) << killed.output;
  // A folder of a run still playing, and someone else's folder, stay.
  const std::filesystem::path live = tmp / "lanehop-replay-data-live00";
  std::filesystem::create_directories(live);
  std::filesystem::create_directories(tmp / "lanehop-other");
  // Holds the lock from this process, as a run still playing would. O_CLOEXEC closes the
  // descriptor when the program below is executed, so that run does not inherit the lock it is
  // meant to find taken.
  const int liveLock = open(live.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_EQ(flock(liveLock, LOCK_EX), 0);

  // An ordinary run of one frame with no replay: the removal belongs to every start, not just to a
  // replay's.
  const ProgramRun next = Lanehop({"--headless", "--frames", "1"}, {tmpdir});
  // Only now, after the run has ended: closing the descriptor gives up the lock, and the folder
  // would then look abandoned.
  close(liveLock);
  EXPECT_EQ(next.exitCode, 0) << next.output;
  EXPECT_THAT(next.output, HasSubstr("Removed 1 replay data folders"));
  EXPECT_FALSE(std::filesystem::exists(tmp / left[0]));
  EXPECT_TRUE(std::filesystem::exists(live));
  EXPECT_TRUE(std::filesystem::exists(tmp / "lanehop-other"));
}

}  // namespace
