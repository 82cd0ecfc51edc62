// Randomness, preferences, files, links, and the small numeric helpers.
#include <gmock/gmock.h>

#include <fstream>

#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::WorldTest;

namespace {

// Exercises the engine's platform services and small helpers: seeded random numbers, typed
// preferences and their file, whole-file writes, data directory paths, link filtering, rounding,
// rotations and events. The preference tests set values through static calls, let RunFrames or
// Restart bring them to disk, then read them back through the same calls or straight from
// preferences.json. That order matters, because a value reaches the file only at the end of a
// frame or at shutdown. Tests of helpers that need no world use plain TEST without the fixture.
class PlatformTest : public WorldTest {};

TEST_F(PlatformTest, ReseedingRepeatsTheSequence) {
  Random::InitState(42);
  std::vector<float> first;
  for (int i = 0; i < 8; ++i) first.push_back(Random::Range(0.0f, 10.0f));
  Random::InitState(42);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(Random::Range(0.0f, 10.0f), first[static_cast<std::size_t>(i)]);
}

TEST_F(PlatformTest, RangesKeepTheirBounds) {
  Random::InitState(7);
  // Six values (-3 to 2) over 2000 draws make a missed minimum practically impossible, so this
  // shows the lower bound is reached and not merely respected.
  bool sawMin = false;
  for (int i = 0; i < 2000; ++i) {
    const int v = Random::Range(-3, 3);
    EXPECT_GE(v, -3);
    EXPECT_LT(v, 3);
    sawMin |= v == -3;
    const float f = Random::Range(1.0f, 2.0f);
    EXPECT_GE(f, 1.0f);
    // The float range may return its upper bound, unlike the int range above, where 3 is excluded.
    EXPECT_LE(f, 2.0f);
  }
  EXPECT_TRUE(sawMin);
  // An empty int range gives its lower bound, even though the upper bound is otherwise excluded.
  EXPECT_EQ(Random::Range(5, 5), 5);
}

TEST_F(PlatformTest, PreferencesSurviveARestartAndKeepTheirTypes) {
  Preferences::SetFloat("MusicVolume", 0.25f);
  Preferences::SetInt("player", 2);
  Preferences::SetString("name", "Ana");
  World().RunFrames(1);  // saved at the end of the frame
  Restart();
  EXPECT_TRUE(Preferences::HasKey("MusicVolume"));
  EXPECT_EQ(Preferences::GetFloat("MusicVolume"), 0.25f);
  EXPECT_EQ(Preferences::GetInt("player"), 2);
  EXPECT_EQ(Preferences::GetString("name"), "Ana");
  // The default of -1 tells a refused type from a converted one: 0.25 cut to an int would read as
  // 0.
  EXPECT_EQ(Preferences::GetInt("MusicVolume", -1), -1) << "another type reads as the default";
  EXPECT_FALSE(Preferences::HasKey("SFXVolume"));
}

TEST_F(PlatformTest, PreferencesAreWrittenAtOnceThenAtMostTwiceASecond) {
  // Reads the file afresh on each call; a file not yet written counts as empty text, so the match
  // fails instead of value() throwing.
  const auto onDisk = [&] { return testing_support::ReadBack(DataDir() / "preferences.json").value_or(""); };
  Preferences::SetFloat("MusicVolume", 0.1f);
  World().RunFrames(1);
  EXPECT_THAT(onDisk(), testing::HasSubstr("0.1"));
  Preferences::SetFloat("MusicVolume", 0.2f);  // a slider dragged on: not every frame's value is written
  World().RunFrames(1);
  EXPECT_THAT(onDisk(), testing::HasSubstr("0.1"));
  // Half a second is the shortest gap between writes, so the value held back above has reached the
  // file by now.
  World().RunSeconds(0.5);
  EXPECT_THAT(onDisk(), testing::HasSubstr("0.2"));
  Preferences::SetFloat("MusicVolume", 0.3f);
  Restart();  // shutdown writes what is left
  EXPECT_EQ(Preferences::GetFloat("MusicVolume"), 0.3f);
}

TEST_F(PlatformTest, HandEditedNumbersOutOfRangeAreNeitherWrappedNorFatal) {
  {
    // The stream is a temporary that closes at the end of this statement, so the text is flushed
    // before Restart loads it.
    std::ofstream(DataDir() / "preferences.json")
        << R"({"huge": 99999999999, "tiny": -99999999999, "player": 2, "far": 1e39})";
  }
  Restart();
  // 99999999999 is beyond the int maximum of 2147483647. Such an entry is dropped with a log line,
  // while its neighbour "player" still loads.
  EXPECT_FALSE(Preferences::HasKey("huge"));
  EXPECT_FALSE(Preferences::HasKey("tiny"));
  EXPECT_TRUE(Logged("\"huge\": its integer is out of range"));
  EXPECT_EQ(Preferences::GetInt("player"), 2);
  // 1e39 is past the largest float, about 3.4e38; a number with a fraction or exponent becomes
  // infinity rather than being dropped.
  EXPECT_EQ(Preferences::GetFloat("far"), std::numeric_limits<float>::infinity());
}

TEST_F(PlatformTest, AtomicWritesReplaceWholeFilesAndReportFailures) {
  // The test never creates "sub" itself: the write has to make the missing parent directory.
  const auto file = DataDir() / "sub" / "x.save";
  WriteFileAtomic(file, "first");
  WriteFileAtomic(file, "second");
  EXPECT_EQ(testing_support::ReadBack(file).value(), "second");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.parent_path()), {}), 1) << "no temporary file";
  // A directory already standing at the target name makes the replacement fail, and the failure
  // must surface as an exception.
  std::filesystem::create_directories(DataDir() / "dir.save");
  EXPECT_THROW(WriteFileAtomic(DataDir() / "dir.save", "x"), std::system_error);
  EXPECT_FALSE(testing_support::ReadBack(DataDir() / "missing").has_value());
}

TEST(PathsTest, AnOverriddenDataDirIsAbsoluteAndClean) {
  const auto cwd = std::filesystem::current_path();
  EXPECT_EQ(ResolveDataDir("/tmp/saves/"), std::filesystem::path("/tmp/saves"));
  // ".." cancels "a" and "." drops out, which leaves /tmp/saves without a trailing slash.
  EXPECT_EQ(ResolveDataDir("/tmp/a/../saves/./"), std::filesystem::path("/tmp/saves"));
  EXPECT_EQ(ResolveDataDir("rel/"), cwd / "rel");
  // The root is the one path whose slash must stay, since removing it would leave an empty path.
  EXPECT_EQ(ResolveDataDir("/"), std::filesystem::path("/"));
}

TEST_F(PlatformTest, OnlyWebAndMailLinksAreOpened) {
  struct Case {
    const char* url;
    bool ok;
  };
  for (const Case c :
       {Case{"https://example.org/credits", true}, Case{"HTTP://example.org", true},
        Case{"mailto:someone@example.org", true}, Case{"file:///etc/passwd", false}, Case{"javascript:alert(1)", false},
        Case{"https://a.org/$(id)", true}, Case{"https://a.org/ x", false}, Case{"https://", false}, Case{"", false}}) {
    EXPECT_EQ(IsOpenableUrl(c.url), c.ok) << c.url;
  }
  std::vector<std::string> opened;
  // Records the links instead of launching anything, so the list also proves that a refused link
  // never reaches the opener.
  World().application.urlOpener = [&](const std::string& u) {
    opened.push_back(u);
    return true;
  };
  EXPECT_TRUE(Application::OpenURL("https://example.org"));
  EXPECT_FALSE(Application::OpenURL("file:///etc/passwd"));
  EXPECT_EQ(opened, std::vector<std::string>{"https://example.org"});
  EXPECT_TRUE(Logged("Refused to open"));
}

TEST(MathTest, RoundingToACellSendsHalvesToEven) {
  struct Case {
    float in;
    int out;
  };
  // 2.5 lies midway between 2 and 3 and goes to the even 2, where rounding halves up would give 3.
  // -0.51 is past the half, so it goes to the nearer -1.
  for (const Case c : {Case{2.5f, 2}, Case{3.5f, 4}, Case{-2.5f, -2}, Case{-3.5f, -4}, Case{0.49f, 0}, Case{-0.51f, -1},
                       Case{7.0f, 7}, Case{0.5f, 0}, Case{1.5f, 2}}) {
    EXPECT_EQ(RoundToEven(c.in), c.out) << c.in;
  }
}

TEST(MathTest, EulerAnglesFollowTheGameAxes) {
  const Quat right = EulerDegrees(0, 90, 0);
  // A quarter turn about Y takes forward, +Z, to right, +X.
  const Vec3 f = right * Vec3(0, 0, 1);
  EXPECT_NEAR(f.x, 1.0f, 1e-6f);
  EXPECT_NEAR(f.z, 0.0f, 1e-6f);
  const Vec3 e = ToEulerDegrees(EulerDegrees(10, 200, 30));
  // Several angle triples describe one rotation (200 degrees may come back as -160), so the
  // rotations are compared and not the angles.
  EXPECT_NEAR(AngleDegrees(EulerDegrees(e), EulerDegrees(10, 200, 30)), 0.0f, 1e-2f);
  EXPECT_NEAR(AngleDegrees(LookRotation({-1, 0, 0}), EulerDegrees(0, 270, 0)), 0.0f, 1e-2f);
}

TEST(EventTest, ListenersJoinedOrLeftDuringARaiseCountFromTheNextOne) {
  Event<int> e;
  std::vector<std::string> calls;
  // Declared ahead of the first listener, which captures it by reference and reads it only when
  // raised, after the real id has been stored.
  ListenerId second = 0;
  const ListenerId first = e.Join([&](int v) {
    calls.push_back("a" + std::to_string(v));
    e.Leave(second);  // still called in this raise
    e.Join([&](int w) { calls.push_back("late" + std::to_string(w)); });
  });
  second = e.Join([&](int v) { calls.push_back("b" + std::to_string(v)); });
  e.Raise(1);
  e.Leave(first);
  e.Raise(2);
  // Raise(1) reaches a and b although a has just removed b, and skips the newcomer. With a gone
  // too, Raise(2) finds only the late listener.
  EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "late2"}));
  EXPECT_EQ(e.ListenerCount(), 1u);
  Callback<> none;
  none();  // an absent callback is skipped
  EXPECT_FALSE(none);
}

}  // namespace
