// One data folder, one writer: a second game on a folder in use says who holds
// it and leaves, and the saved best is never lowered by a game that read it
// before another raised it.
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <unistd.h>

#include "content/match/ScoreVariables.h"
#include "engine/core/DataFolderLock.h"
#include "game/variables/UIntVariable.h"
#include "tests/app/RunLanehop.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing::HasSubstr;
using testing::Not;

namespace {

TEST(DataFolderLockTest, OneHolderAtATimeAndTheNextOneIsToldWho) {
  testing_support::TempDir dir;
  long holder = -1;
  std::string why;
  {
    DataFolderLock first;
    ASSERT_EQ(first.Take(dir.Path(), holder, why), DataFolderLock::Result::Taken) << why;
    DataFolderLock second;
    EXPECT_EQ(second.Take(dir.Path(), holder, why), DataFolderLock::Result::HeldByAnother);
    EXPECT_EQ(holder, static_cast<long>(::getpid()));
  }
  DataFolderLock again;  // the first let go
  EXPECT_EQ(again.Take(dir.Path(), holder, why), DataFolderLock::Result::Taken);
}

TEST(DataFolderLockTest, ASecondGameOnAFolderInUseSaysWhoHoldsItAndLeaves) {
  testing_support::TempDir home;
  const auto data = home.Path() / "data";
  std::filesystem::create_directories(data);
  {
    DataFolderLock held;  // as a game running there would
    long holder = 0;
    std::string why;
    ASSERT_EQ(held.Take(data, holder, why), DataFolderLock::Result::Taken);
    const auto run = testing_support::RunLanehop({"--headless", "--frames", "5"}, home.Path());
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_THAT(run.output, HasSubstr(fmt::format("another lanehop (process {}) is running", ::getpid())));
    EXPECT_THAT(run.output, Not(HasSubstr("Finished after")));
  }
  const auto run = testing_support::RunLanehop({"--headless", "--frames", "5"}, home.Path());
  EXPECT_EQ(run.exitCode, 0) << run.output;
}

// Two games on one folder: this one read 415, the other then saved 520.
TEST(SavedBestTest, AGameThatReadAnOlderBestNeverLowersTheSavedOne) {
  testing_support::TempDir dir;
  WorldOptions options;
  options.dataDir = dir.Path();
  options.echoLog = false;
  options.captureLog = true;
  World world(options);
  auto& mine = content::Scores().bestScore;
  mine.value = 415;
  Quillmoss::ScriptableVariables::UIntVariable other;
  other.name = mine.name;
  other.value = 520;
  other.SaveData();

  content::SaveScores();
  EXPECT_EQ(mine.Value(), 520u);
  other.value = 0;
  other.LoadData();
  EXPECT_EQ(other.Value(), 520u) << "the saved best stays";
  mine.value = 600;  // beaten here: raised on disk
  content::SaveScores();
  other.LoadData();
  EXPECT_EQ(other.Value(), 600u);
  mine.value = 0;
}

}  // namespace
