// lanehop --record and --replay as a player runs them: a run recorded
// headless or in a window plays back to the same state hash, at any speed,
// headless or in a window; a damaged replay, or one of another version, is
// refused whole with exit code 2.
#include <gmock/gmock.h>

#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <sstream>

#include "engine/core/Version.h"
#include "tests/app/RunLanehop.h"
#include "tests/support/TestWorld.h"

using testing::HasSubstr;
using testing::Not;
using testing_support::ProgramRun;

namespace {

std::string Read(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void Write(const std::filesystem::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
}

std::string HashIn(const ProgramRun& run) {
  std::smatch m;
  return std::regex_search(run.output, m, std::regex("state hash ([0-9a-f]{16})")) ? m[1].str() : "none";
}

// Every file of the data directory with its bytes, to see that a replay leaves it alone.
std::map<std::string, std::string> Contents(const std::filesystem::path& dir) {
  std::map<std::string, std::string> files;
  if (!std::filesystem::is_directory(dir)) return files;
  for (const auto& e : std::filesystem::directory_iterator(dir)) files[e.path().filename().string()] = Read(e.path());
  return files;
}

class ReplayTest : public ::testing::Test {
 protected:
  ProgramRun Lanehop(std::vector<std::string> args, const std::vector<std::string>& env = {}) {
    return testing_support::RunLanehop(args, home.Path(), env);
  }
  std::string File(const char* name) const { return (home.Path() / name).string(); }
  // A seeded scripted run of the single-player scene, hopping about, with preferences kept from before.
  ProgramRun Record(const std::string& file, const std::vector<std::string>& more = {}) {
    std::filesystem::create_directories(home.Path() / "data");
    Write(home.Path() / "data" / "preferences.json", "{\"Replay/Test\": 3}\n");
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
  for (const char* speed : {"", "8", "1000"}) {
    std::vector<std::string> args{"--headless", "--replay", File("run.replay"), "--print-hash"};
    if (*speed) args.insert(args.end(), {"--replay-speed", speed});
    const ProgramRun replayed = Lanehop(args);
    EXPECT_EQ(replayed.exitCode, 0) << replayed.output;
    EXPECT_EQ(HashIn(replayed), hash) << "speed " << speed << "\n" << replayed.output;
    EXPECT_THAT(replayed.output, HasSubstr("Finished after 240 frames"));
  }
  EXPECT_EQ(Contents(home.Path() / "data"), dataBefore) << "a replay plays in a data directory of its own";
}

TEST_F(ReplayTest, AWindowedRunReplaysHeadlessAndInAWindowToTheSameHash) {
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
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string s = good;
    s.replace(s.find(from), from.size(), to);
    return s;
  };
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
    EXPECT_THAT(run.output, Not(HasSubstr("state hash"))) << c.name << ": nothing of it is played";
  }
  const ProgramRun missing = Lanehop({"--headless", "--replay", File("none.replay")});
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_THAT(missing.output, HasSubstr("cannot read the replay"));
}

TEST_F(ReplayTest, WhatAReplayHoldsCannotBeGivenBesideIt) {
  Write(File("r.replay"), "");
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

}  // namespace
