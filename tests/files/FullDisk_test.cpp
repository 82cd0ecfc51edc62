// A disk that fills and a data folder that turns read-only: every writer says
// so in one clear line, the previous file stays whole, and the game plays on.
// Each test mounts a small tmpfs of its own (skipped where the machine does
// not allow mounting).
#include <fmt/format.h>
#include <gmock/gmock.h>

#include <fstream>
#include <system_error>
#include <vector>

#include "engine/services/LocalServiceStore.h"
#include "game/variables/IntVariable.h"
#include "tests/app/RunLanehop.h"
#include "tests/files/TinyDisk.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using files_test::Checks;

namespace {

// Capturing is needed because Lines counts in the captured log. Echo is off so that the failures
// provoked on purpose do not fill the test's output.
WorldOptions Options(const std::filesystem::path& dir) {
  WorldOptions o;
  o.dataDir = dir;
  o.echoLog = false;
  o.captureLog = true;
  return o;
}

// Counts the log lines that contain the fragment, so a line holding it twice still counts once.
// The tests compare the count with an exact number, which catches a message repeated every frame
// as well as a missing one.
int Lines(const World& world, std::string_view fragment) {
  int n = 0;
  for (const auto& line : world.log.Captured()) n += line.text.find(fragment) != std::string::npos;
  return n;
}

// What every writer leaves when it could not write: the previous file, whole,
// and no temporary file.
void ExpectPreviousFiles(Checks& c, World& world, Quillmoss::ScriptableVariables::IntVariable& best) {
  // The value looked for is 0.5 from FirstSession, while the failed save tried to write 0.9. A
  // file that cannot be read becomes an empty text and fails this check instead of throwing.
  c.Expect(
      testing_support::ReadBack(world.DataDir() / "preferences.json").value_or("").find("0.5") != std::string::npos,
      "the preferences file lost its previous value");
  // The callers leave 99 in the variable. Clearing it first means that a 12 below can only have
  // come from the file.
  best.value = 0;
  try {
    best.LoadData();
  } catch (const std::exception& e) {
    c.Expect(false, std::string("the variable's file no longer reads: ") + e.what());
  }
  c.Expect(best.value == 12, fmt::format("the variable reads {} instead of 12", best.value));
  for (const auto& e : std::filesystem::directory_iterator(world.DataDir())) {
    c.Expect(e.path().filename().string().find(".lanehop-") == std::string::npos,
             "a temporary file was left: " + e.path().string());
  }
}

// The files of a first session: preferences, a persistent variable, a score.
void FirstSession(World& world, Quillmoss::ScriptableVariables::IntVariable& best, LocalServiceStore& store) {
  world.preferences.SetFloat("MusicVolume", 0.5f);
  // The frame gives the preferences their chance to be saved. WritersOnAFullDisk fills the disk
  // while this world is still open, and 0.5 has to be in the file by then.
  world.RunFrames(1);
  // The name is set before saving because it ties the variable to its file:
  // WritersInAReadOnlyFolder later reads the 12 back through a new variable of the same name.
  best.name = "best";
  best.value = 12;
  best.SaveData();
  store.Open(world.DataDir() / "services.db", 1000);
  store.RecordScore("runs", 10, 1);
}

// The writers on a disk that has just filled up.
std::string WritersOnAFullDisk(const std::filesystem::path& disk) {
  Checks c;
  World world(Options(disk));
  Quillmoss::ScriptableVariables::IntVariable best;
  LocalServiceStore store;
  FirstSession(world, best, store);
  // Filling comes after the first session, since the checks need earlier files that were written
  // whole.
  files_test::Fill(disk);

  world.preferences.SetFloat("MusicVolume", 0.9f);
  world.RunFrames(60);  // a second of play after the change
  c.Expect(Lines(world, "Preferences could not be saved") == 1, "the preferences' failure is not said once");
  best.value = 99;
  bool threw = false;
  try {
    best.SaveData();
  } catch (const std::system_error&) {
    threw = true;
  }
  c.Expect(threw, "a failed save of a variable did not throw for its caller to log");
  const auto row = store.RecordScore("runs", 20, 2);
  // Either outcome of recording the score is accepted. If it failed, two lines must match: the one
  // about the preferences, which contains the same words, and one from the services. The variable
  // adds none here, as its failure is thrown and caught above.
  if (!row) c.Expect(Lines(world, "could not be saved") == 2, "the services' failure is not said once");
  c.Expect(store.ScoreCount("runs") >= 1, "the services lost their earlier score");
  ExpectPreviousFiles(c, world, best);
  return c.Text();
}

// The writers in a data folder that turned read-only since the last session.
std::string WritersInAReadOnlyFolder(const std::filesystem::path& disk) {
  Checks c;
  {
    // The first session has its own block, so its world, variable and store are destroyed before
    // the folder turns read-only. What the second world reads then comes from the files and not
    // from memory.
    World world(Options(disk));
    Quillmoss::ScriptableVariables::IntVariable best;
    LocalServiceStore store;
    FirstSession(world, best, store);
  }
  // Any text returned counts as a failure, because Run expects an empty report.
  if (!files_test::MakeReadOnly(disk)) return "the tmpfs could not be made read-only";
  World world(Options(disk));
  c.Expect(world.preferences.GetFloat("MusicVolume") == 0.5f, "the preferences did not read");
  world.preferences.SetFloat("MusicVolume", 0.9f);
  world.RunFrames(60);
  c.Expect(Lines(world, "Preferences could not be saved") == 1, "the preferences' failure is not said once");
  Quillmoss::ScriptableVariables::IntVariable best;
  best.name = "best";
  best.value = 99;
  bool threw = false;
  try {
    best.SaveData();
  } catch (const std::system_error&) {
    threw = true;
  }
  c.Expect(threw, "a failed save of a variable did not throw for its caller to log");
  LocalServiceStore store;
  // The database may open or not in a read-only folder, and both are accepted. If it opens, the
  // one score of the first session must be there; if not, a single line must say that the services
  // are unavailable.
  if (store.Open(disk / "services.db", 1000)) {
    c.Expect(store.ScoreCount("runs") == 1, "the services lost their score");
    if (!store.RecordScore("runs", 20, 2)) c.Expect(Lines(world, "could not be saved") == 1, "no line said it");
  } else {
    c.Expect(Lines(world, "Game services are unavailable") == 1, "the services' failure is not said once");
  }
  ExpectPreviousFiles(c, world, best);
  return c.Text();
}

// The game on such a disk: a match played headless to its end of time.
std::string GamePlaysOn(const std::filesystem::path& disk, const std::filesystem::path& home, bool readOnly) {
  Checks c;
  // Both folders are made while the disk still takes writes; once it is full or read-only they
  // might not be created.
  std::filesystem::create_directories(disk / "data");
  std::filesystem::create_directories(disk / "state");
  {
    // This world runs no frame. Its block ends before the disk is filled or locked, so 0.5 must
    // have reached the file by the time the world is gone, or the last check of this function
    // fails.
    World world(Options(disk / "data"));
    world.preferences.SetFloat("MusicVolume", 0.5f);
  }
  if (readOnly) {
    if (!files_test::MakeReadOnly(disk)) return "the tmpfs could not be made read-only";
  } else {
    files_test::Fill(disk);
  }
  // The main menu (which opens the services' database) and a match with a pause.
  const std::vector<std::vector<std::string>> runs = {
      {"--headless", "--seconds", "4", "--press", "Enter@1"},
      {"--headless", "--scene", "Gameplay-Single", "--seconds", "8", "--press", "W@0.5", "--press", "W@1", "--press",
       "Escape@2", "--press", "Escape@3"}};
  for (const auto& args : runs) {
    // The data and the state folder both point into the small disk, so the game meets the failure
    // in each of them, while its home lies outside.
    const auto run = testing_support::RunProgram(
        LANEHOP_BINARY, args, home,
        {"LANEHOP_DATA_DIR=" + (disk / "data").string(), "XDG_STATE_HOME=" + (disk / "state").string()});
    c.Expect(run.exitCode == 0, fmt::format("the game exited {}:\n{}", run.exitCode, run.output));
    c.Expect(run.output.find("Finished after") != std::string::npos, "the game did not play on:\n" + run.output);
    // Each message may be missing or appear once, as not every run has to meet that failure. The
    // limit holds per run, so the second run may say it again.
    for (const char* once : {"cannot write the log file", "Game services are unavailable"}) {
      std::size_t n = 0;
      for (auto at = run.output.find(once); at != std::string::npos; at = run.output.find(once, at + 1)) ++n;
      c.Expect(n <= 1, fmt::format("\"{}\" said {} times:\n{}", once, n, run.output));
    }
  }
  c.Expect(testing_support::ReadBack(disk / "data/preferences.json").value_or("").find("0.5") != std::string::npos,
           "the preferences file lost its value");
  return c.Text();
}

// --screenshot and --audio-out on a disk with no room left: the run fails, says
// so, never says "written", and the previous file is still there, whole.
std::string OutputsOnAFullDisk(const std::filesystem::path& disk, const std::filesystem::path& home) {
  Checks c;
  const auto shot = disk / "shot.png";
  const auto sound = disk / "mix.wav";
  // The stream is a temporary, destroyed at the end of the statement, so the text is flushed and
  // the file closed before the disk is filled.
  std::ofstream(shot) << "the previous picture";
  std::ofstream(sound) << "the previous sound";
  files_test::Fill(disk);
  const std::vector<std::string> runs[] = {
      {"--scene", "Playground", "--screenshot", shot.string(), "--frames", "3"},
      {"--headless", "--scene", "Playground", "--seconds", "3", "--audio-out", sound.string()},
  };
  for (const auto& args : runs) {
    const auto run = testing_support::RunProgram(LANEHOP_BINARY, args, home, {testing_support::kNoLibraryLeakCheck});
    c.Expect(run.exitCode == 1, fmt::format("{} exited {}:\n{}", args[2], run.exitCode, run.output));
    // Both success messages are looked for after both runs, although each run makes only one kind
    // of output. The check below then asks for the opposite statement, so a silent failure does
    // not pass either.
    for (const char* success : {"Screenshot of", "Audio capture written"}) {
      c.Expect(run.output.find(success) == std::string::npos, "said written:\n" + run.output);
    }
    c.Expect(run.output.find("not written") != std::string::npos, "did not say it was not written:\n" + run.output);
  }
  c.Expect(testing_support::ReadBack(shot).value_or("") == "the previous picture", "the previous picture is gone");
  c.Expect(testing_support::ReadBack(sound).value_or("") == "the previous sound", "the previous sound is gone");
  for (const auto& e : std::filesystem::directory_iterator(disk)) {
    c.Expect(e.path().filename().string().find(".lanehop-") == std::string::npos,
             "a temporary file was left: " + e.path().string());
  }
  return c.Text();
}

class FullDiskTest : public testing::Test {
 protected:
  // The body reports through the text it returns, empty when every check held, and this is where
  // that becomes a test result. `mounted` is looked at first, because without a mount the report
  // holds the reason for skipping. The skip returns only from Run, so a test should do nothing
  // after calling it.
  void Run(const std::string& size, const std::function<std::string(const std::filesystem::path&)>& body) {
    const auto disk = home.Path() / "disk";
    std::filesystem::create_directories(disk);
    const files_test::DiskRun run = files_test::OnTinyDisk(disk, size, [&] { return body(disk); });
    if (!run.mounted) GTEST_SKIP() << "no small filesystem can be made here: " << run.report;
    EXPECT_EQ(run.report, "");
  }
  // Holds the mount point `disk` as a subfolder, and is also handed to the started games as their
  // home.
  testing_support::TempDir home;
};

TEST_F(FullDiskTest, WritersOnAFullDiskSayItOnceAndKeepThePreviousFiles) { Run("256k", WritersOnAFullDisk); }

TEST_F(FullDiskTest, WritersInAReadOnlyFolderSayItOnceAndKeepThePreviousFiles) {
  Run("256k", WritersInAReadOnlyFolder);
}

TEST_F(FullDiskTest, TheGamePlaysOnWhenTheDiskIsFull) {
  Run("512k", [&](const std::filesystem::path& disk) { return GamePlaysOn(disk, home.Path(), false); });
}

TEST_F(FullDiskTest, TheGamePlaysOnWhenTheDataFolderIsReadOnly) {
  Run("512k", [&](const std::filesystem::path& disk) { return GamePlaysOn(disk, home.Path(), true); });
}

TEST_F(FullDiskTest, OutputsOnAFullDiskAreNeverSaidWritten) {
  Run("512k", [&](const std::filesystem::path& disk) { return OutputsOnAFullDisk(disk, home.Path()); });
}

}  // namespace
