// Crash consistency: a process writing the preferences, persistent variables
// and the services database in a loop is killed (SIGKILL) at random moments,
// hundreds of times. After each kill every file loads whole and holds one
// complete value, the values never go back, and a start cleans up after the
// crash: no temporary file piles up, nothing is kept aside as corrupt.
//
// LANEHOP_KILL_ROUNDS sets the number of kills (scripts/kill-soak.sh runs thousands).
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <set>

#include "engine/services/LocalServiceStore.h"
#include "game/variables/FloatVariable.h"
#include "game/variables/IntVariable.h"
#include "game/variables/StringVariable.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using namespace Quillmoss::ScriptableVariables;

namespace {

// The text written in round `n`: its length changes with n, so a torn write shows.
std::string TextOf(int n) { return fmt::format("{}:{}", n, std::string(static_cast<std::size_t>(n % 97) * 40, 'x')); }

struct Variables {
  IntVariable round;
  FloatVariable half;
  StringVariable text;
  Variables() {
    round.name = "crash round";
    half.name = "crash half";
    half.redeableFile = true;
    text.name = "crash text";
  }
};

WorldOptions Options(const std::filesystem::path& dir) {
  WorldOptions o;
  o.dataDir = dir;
  o.echoLog = false;
  o.captureLog = true;
  return o;
}

// The writer: continues from the last round it finds, writing every file each round, until killed.
[[noreturn]] void WriteForever(const std::filesystem::path& dir) {
  try {
    World world(Options(dir));
    world.log.StopCapture();
    Variables v;
    LocalServiceStore store;
    if (!store.Open(dir / "services.db", 1000)) _exit(3);
    for (int n = world.preferences.GetInt("round") + 1;; ++n) {
      world.preferences.SetInt("round", n);
      world.preferences.SetFloat("half", static_cast<float>(n) * 0.5f);
      world.preferences.SetString("text", TextOf(n));
      world.preferences.Save();
      v.round.value = n;
      v.round.SaveData();
      v.half.value = static_cast<float>(n) * 0.5f;
      v.half.SaveData();
      v.text.value = TextOf(n);
      v.text.SaveData();
      store.RecordProgress("climb", n, n);
      store.RecordScore("rounds", n, n);
    }
  } catch (...) {
    _exit(4);
  }
}

int KillRounds() {
  const char* asked = std::getenv("LANEHOP_KILL_ROUNDS");
  return asked && std::atoi(asked) > 0 ? std::atoi(asked) : 300;
}

// A folder in memory where there is one: a kill leaves the page cache as it
// was, so what the test checks does not need the disk, and syncs cost nothing.
class MemoryDir {
 public:
  MemoryDir() {
    std::string pattern = "/dev/shm/lanehop-crash-XXXXXX";
    if (std::filesystem::is_directory("/dev/shm") && mkdtemp(pattern.data())) path_ = pattern;
  }
  ~MemoryDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& Path() const { return path_.empty() ? fallback_.Path() : path_; }

 private:
  std::filesystem::path path_;
  testing_support::TempDir fallback_;
};

TEST(CrashConsistencyTest, FilesWrittenUnderKillNineLoadWholeAndNeverGoBack) {
  MemoryDir dir;
  RandomGenerator random;
  random.InitState(2024);
  const std::set<std::string> allowed = {"preferences.json", "services.db", "services.db-wal", "services.db-shm"};
  int lastRound = 0, lastVariable = 0, kills = 0, progressed = 0;
  double lastProgress = 0.0;
  std::int64_t lastScores = 0;
  const int rounds = KillRounds();
  // The kill comes at a random moment of a window that widens while the writer
  // makes no progress between kills (a slow start under the sanitizers on a
  // busy machine), so that kills land during writes there too.
  int windowUs = 12000, stale = 0;
  for (int k = 0; k < rounds; ++k) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) WriteForever(dir.Path());
    // While it starts, opens, writes or renames.
    usleep(static_cast<useconds_t>(random.Range(0, windowUs)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself, status " << status;
    ++kills;

    // A start after the crash: everything reads, whole.
    World world(Options(dir.Path()));
    EXPECT_FALSE(world.log.Contains("could not be read", LogLevel::Warning)) << "kill " << k;
    const int round = world.preferences.GetInt("round");
    EXPECT_GE(round, lastRound) << "kill " << k;
    if (round > 0) {
      EXPECT_EQ(world.preferences.GetFloat("half"), static_cast<float>(round) * 0.5f) << "kill " << k;
      EXPECT_EQ(world.preferences.GetString("text"), TextOf(round)) << "kill " << k;
    }
    progressed += round > lastRound;
    stale = round > lastRound ? 0 : stale + 1;
    if (stale >= 2 && windowUs < 400000) {
      windowUs *= 2;
      stale = 0;
    }
    lastRound = round;

    Variables v;
    const auto saved = [](const auto& var) { return var.finderPath().ends_with(".save"); };
    if (saved(v.round)) {
      EXPECT_NO_THROW(v.round.LoadData()) << "kill " << k;
      EXPECT_GE(v.round.value, lastVariable) << "kill " << k;
      lastVariable = v.round.value;
    }
    // Each file holds a complete value of some round: never torn.
    if (saved(v.half)) {
      EXPECT_NO_THROW(v.half.LoadData()) << "kill " << k;
      EXPECT_EQ(std::fmod(v.half.value, 0.5f), 0.0f) << v.half.value;
    }
    if (saved(v.text)) {
      EXPECT_NO_THROW(v.text.LoadData()) << "kill " << k;
      EXPECT_EQ(v.text.value, TextOf(std::atoi(v.text.value.c_str()))) << "kill " << k;
    }

    {  // closed at the end of the block: its write-ahead log folds back in
      LocalServiceStore store;
      ASSERT_TRUE(store.Open(dir.Path() / "services.db", 1000)) << "kill " << k;
      if (const auto a = store.Achievement("climb")) {
        EXPECT_GE(a->progress, lastProgress) << "kill " << k;
        lastProgress = a->progress;
      }
      const std::int64_t scores = store.ScoreCount("rounds");
      EXPECT_GE(scores, lastScores) << "kill " << k;
      lastScores = scores;
    }

    // No pile of temporary files, nothing kept aside.
    for (const auto& e : std::filesystem::directory_iterator(dir.Path())) {
      const std::string name = e.path().filename().string();
      if (name.ends_with(".save") && name.find(".lanehop-") == std::string::npos) continue;
      EXPECT_TRUE(allowed.count(name)) << "left behind after kill " << k << ": " << name;
    }
    if (HasFailure()) break;
  }
  EXPECT_EQ(kills, rounds);
  EXPECT_GT(progressed, rounds / 4) << "the writer got to write between kills";
  RecordProperty("kills", kills);
  RecordProperty("last_round", lastRound);
}

}  // namespace
