// The game-services client over its local store: sign-in outcomes, answers
// at a later frame, what is kept and how progress counts.
#include "engine/services/GameServices.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/services/LocalServiceStore.h"
#include "tests/engine/services/ServicesTestSupport.h"
#include "tests/support/TestWorld.h"

using engine::GameServices;
using engine::SignInStatus;

namespace {

constexpr const char* kWelcome = "achievement_welcome";
constexpr const char* kSteps = "achievement_steps";
constexpr const char* kBoard = "leaderboard_main";

class GameServicesTest : public testing_support::WorldTest {
 protected:
  GameServices& Services() { return World().GetSubsystem<GameServices>(); }
  // Activates and signs in, and lets the answer arrive.
  void SignIn() {
    Services().Activate();
    Services().Authenticate({});
    // No frame has run yet: the signed-in state must hold as soon as Authenticate() returns, and
    // only its callback waits for a frame. A failed ASSERT leaves this helper alone, and the
    // calling test goes on.
    ASSERT_TRUE(Services().IsAuthenticated());
  }
  // Reports and returns the answer, which comes one frame later.
  std::optional<bool> Progress(const std::string& id, double value) {
    // Stays empty when no answer comes, so comparing the result with false also catches a missing
    // answer. The callback writes to this local and therefore has to run within the single frame
    // below.
    std::optional<bool> answer;
    Services().ReportProgress(id, value, [&answer](bool ok) { answer = ok; });
    World().RunFrames(1);
    return answer;
  }
  std::optional<bool> Score(std::int64_t value, const std::string& board = kBoard) {
    std::optional<bool> answer;
    Services().ReportScore(value, board, [&answer](bool ok) { answer = ok; });
    World().RunFrames(1);
    return answer;
  }
  std::vector<std::int64_t> TopValues(int count = 10) {
    std::vector<std::int64_t> out;
    for (const auto& e : Services().TopScores(kBoard, count)) out.push_back(e.score);
    return out;
  }
  // A member, so that it holds for the whole test. Tests that need another mode build a second
  // guard inside its lifetime.
  ServicesModeGuard mode_{""};
};

TEST_F(GameServicesTest, StatusNames) {
  EXPECT_STREQ(engine::SignInStatusName(SignInStatus::Success), "Success");
  EXPECT_STREQ(engine::SignInStatusName(SignInStatus::InternalError), "InternalError");
  EXPECT_STREQ(engine::SignInStatusName(SignInStatus::Canceled), "Canceled");
}

// A refused or cancelled sign-in answers just as a successful one does, at the next frame and
// once; only the status and IsAuthenticated() differ.
TEST_F(GameServicesTest, SignInOutcomeComesOnceAtALaterFrame) {
  struct Case {
    const char* mode;
    SignInStatus status;
  };
  const Case cases[] = {{"", SignInStatus::Success},
                        {"local", SignInStatus::Success},
                        {"offline", SignInStatus::InternalError},
                        {"cancel", SignInStatus::Canceled}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // Set before Restart(), so the services of the new run meet this mode from their first call.
    // The guard lasts for one pass of the loop.
    ServicesModeGuard mode(c.mode);
    Restart();
    World().RunFrames(2);
    std::vector<SignInStatus> answers;
    Services().Activate();
    Services().Authenticate([&answers](SignInStatus s) { answers.push_back(s); });
    EXPECT_TRUE(answers.empty()) << "never inside the call";
    World().RunFrames(1);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], c.status);
    EXPECT_EQ(Services().IsAuthenticated(), c.status == SignInStatus::Success);
    World().RunFrames(3);
    EXPECT_EQ(answers.size(), 1u) << "called once";
  }
}

TEST_F(GameServicesTest, AnAnswerAskedForDuringAFrameWaitsForTheNextOne) {
  SignIn();
  std::vector<std::uint64_t> frames;
  Services().ReportProgress(kWelcome, 100, [&](bool ok) {
    frames.push_back(engine::Time::FrameCount());
    EXPECT_TRUE(ok);
    // Asked for from inside an answer: it comes at the frame after.
    Services().ReportProgress(kSteps, 5, [&](bool) { frames.push_back(engine::Time::FrameCount()); });
  });
  World().RunFrames(3);
  ASSERT_EQ(frames.size(), 2u);
  // If an answer asked for during delivery were handed out in the same pass, both entries would
  // hold the same frame number.
  EXPECT_EQ(frames[1], frames[0] + 1);
  EXPECT_EQ(Services().PendingCallbacks(), 0u);
}

TEST_F(GameServicesTest, ReportsCountOnlyOnceSignedIn) {
  struct Case {
    const char* mode;
    bool signIn;
  };
  // Two ways of not being signed in: never asking, and asking without success. The answer is a
  // plain false in both, not silence, and no record is left behind.
  for (const Case c : {Case{"", false}, Case{"offline", true}, Case{"cancel", true}}) {
    SCOPED_TRACE(c.mode);
    ServicesModeGuard mode(c.mode);
    Restart();
    Services().Activate();
    if (c.signIn) Services().Authenticate({});
    EXPECT_EQ(Progress(kWelcome, 100), false);
    EXPECT_EQ(Score(7), false);
    EXPECT_FALSE(Services().Achievement(kWelcome).has_value());
    EXPECT_TRUE(TopValues().empty());
  }
}

TEST_F(GameServicesTest, RecordsAreKeptAcrossARestart) {
  options.clockEpochMs = 1'700'000'000'000;
  Restart();
  SignIn();
  World().RunSeconds(2.0);
  EXPECT_EQ(Progress(kWelcome, 100), true);
  EXPECT_EQ(Progress(kSteps, 40), true);
  EXPECT_EQ(Score(12), true);
  ASSERT_TRUE(Services().ThisRunScore(kBoard).has_value());

  Restart();
  // Only Activate() here: stored records can be read back without signing in.
  Services().Activate();
  const auto welcome = Services().Achievement(kWelcome);
  ASSERT_TRUE(welcome.has_value());
  EXPECT_TRUE(welcome->unlocked);
  // The clock starts at 1'700'000'000'000 and two seconds are run before the report, which gives
  // 1'700'000'002'000; the second of slack above it covers the frames around the report.
  EXPECT_GE(welcome->unlockedAtMs, 1'700'000'002'000);
  EXPECT_LT(welcome->unlockedAtMs, 1'700'000'003'000);
  const auto steps = Services().Achievement(kSteps);
  ASSERT_TRUE(steps.has_value());
  EXPECT_FALSE(steps->unlocked);
  EXPECT_EQ(steps->unlockedAtMs, 0);
  EXPECT_DOUBLE_EQ(steps->progress, 40.0);
  const auto scores = Services().TopScores(kBoard);
  ASSERT_EQ(scores.size(), 1u);
  EXPECT_EQ(scores[0].score, 12);
  EXPECT_FALSE(scores[0].thisRun) << "reported in the run before";
  EXPECT_FALSE(Services().ThisRunScore(kBoard).has_value());
}

TEST_F(GameServicesTest, ProgressKeepsTheBestAndUnlocksAtAHundred) {
  struct Case {
    std::vector<double> reports;
    double best;
    bool unlocked;
  };
  // The best report is kept as it came, neither cut to 100 nor raised to 0: {30, 120, 50} keeps
  // 120 and unlocks, {-5} keeps -5. 99.5 is not rounded up, so it stays locked.
  const Case cases[] = {{{30, 10}, 30, false},      {{99.5}, 99.5, false}, {{100}, 100, true},
                        {{30, 120, 50}, 120, true}, {{-5}, -5, false},     {{0, 250, 100}, 250, true}};
  int n = 0;
  for (const Case& c : cases) {
    // The rows share one database, so each needs an identifier of its own; otherwise the 30 of the
    // first row would hide the -5 of a later one.
    const std::string id = "achievement_case_" + std::to_string(n++);
    SCOPED_TRACE(id);
    SignIn();
    for (double r : c.reports) EXPECT_EQ(Progress(id, r), true);
    const auto state = Services().Achievement(id);
    ASSERT_TRUE(state.has_value());
    EXPECT_DOUBLE_EQ(state->progress, c.best);
    EXPECT_EQ(state->unlocked, c.unlocked);
  }
}

TEST_F(GameServicesTest, TheUnlockTimeIsTheFirstReportOfAHundred) {
  options.clockEpochMs = 5'000'000;
  Restart();
  SignIn();
  EXPECT_EQ(Progress(kSteps, 150), true);
  const std::int64_t first = Services().Achievement(kSteps)->unlockedAtMs;
  // Time moves on before the second report, so a time stamped anew would differ from the first.
  // Progress still rises from 150 to 200.
  World().RunSeconds(3.0);
  EXPECT_EQ(Progress(kSteps, 200), true);
  EXPECT_EQ(Services().Achievement(kSteps)->unlockedAtMs, first);
  EXPECT_DOUBLE_EQ(Services().Achievement(kSteps)->progress, 200.0);
}

TEST_F(GameServicesTest, NotANumberOrNoIdentifierIsRefused) {
  SignIn();
  EXPECT_EQ(Progress(kSteps, std::nan("")), false);
  EXPECT_EQ(Progress("", 10), false);
  EXPECT_EQ(Score(3, ""), false);
  EXPECT_FALSE(Services().Achievement(kSteps).has_value());
  EXPECT_TRUE(Logged("refused"));
}

TEST_F(GameServicesTest, LeaderboardGivesTheBestTenWithThisRunsScoreMarked) {
  SignIn();
  const std::int64_t reports[] = {5, 40, 12, 40, 3, 77, 0, 18, 22, 9, 31, 12};
  for (std::int64_t s : reports) ASSERT_EQ(Score(s), true);
  // Twelve reports sort to 77, 40, 40, 31, 22, 18, 12, 12, 9, 5, 3, 0, and the ten shown leave out
  // 3 and 0. Equal scores still get ranks of their own: the two 40s are second and third.
  EXPECT_EQ(TopValues(), (std::vector<std::int64_t>{77, 40, 40, 31, 22, 18, 12, 12, 9, 5}));
  const auto top = Services().TopScores(kBoard);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(top[static_cast<std::size_t>(i)].rank, i + 1);
  // The last 12 came after the first one: it ranks behind it.
  EXPECT_FALSE(top[6].thisRun);
  EXPECT_TRUE(top[7].thisRun);
  // All twelve came in this run, yet only the latest is marked.
  EXPECT_EQ(std::count_if(top.begin(), top.end(), [](const auto& e) { return e.thisRun; }), 1);

  ASSERT_EQ(Score(1), true);  // out of the ten shown
  const auto mine = Services().ThisRunScore(kBoard);
  ASSERT_TRUE(mine.has_value());
  EXPECT_EQ(mine->score, 1);
  // Thirteen scores now: 5 is tenth, 3 eleventh, 1 twelfth and 0 last. The rank counts the whole
  // board, not just the ten shown.
  EXPECT_EQ(mine->rank, 12);  // above the 0
  for (const auto& e : Services().TopScores(kBoard)) EXPECT_FALSE(e.thisRun);
  EXPECT_TRUE(Services().TopScores("leaderboard_other").empty());
}

TEST_F(GameServicesTest, IdentifiersReachTheDatabaseOnlyAsValues) {
  SignIn();
  const std::string hostile[] = {"x'); DROP TABLE scores; --", "a\"b'c", "'; DELETE FROM achievements; --",
                                 "Robert'); UPDATE achievements SET progress = 1000; --"};
  ASSERT_EQ(Progress(kWelcome, 50), true);
  ASSERT_EQ(Score(9), true);
  for (const std::string& id : hostile) {
    SCOPED_TRACE(id);
    EXPECT_EQ(Progress(id, 25), true);
    EXPECT_EQ(Score(4, id), true);
    const auto state = Services().Achievement(id);
    ASSERT_TRUE(state.has_value());
    EXPECT_EQ(state->id, id);
    EXPECT_DOUBLE_EQ(state->progress, 25.0);
    ASSERT_EQ(Services().TopScores(id).size(), 1u);
  }
  // The earlier rows show whether any of the text ran as SQL: the drop would lose the 9, the
  // delete would lose the 50 and the update would turn it into 1000.
  EXPECT_DOUBLE_EQ(Services().Achievement(kWelcome)->progress, 50.0);
  EXPECT_EQ(TopValues(), std::vector<std::int64_t>{9});
}

TEST_F(GameServicesTest, ScreensAreAskedForAtTheNextFrame) {
  int achievements = 0, leaderboard = 0;
  Services().onShowAchievements.Join([&] { ++achievements; });
  Services().onShowLeaderboard.Join([&] { ++leaderboard; });
  Services().ShowAchievementsUI();  // signed out: still asked for
  Services().ShowLeaderboardUI();
  EXPECT_EQ(achievements + leaderboard, 0);
  World().RunFrames(1);
  EXPECT_EQ(achievements, 1);
  EXPECT_EQ(leaderboard, 1);
}

TEST_F(GameServicesTest, EveryCallIsRecordedInOrder) {
  using Kind = GameServices::RequestKind;
  SignIn();
  Services().ReportProgress(kSteps, 12.0);
  Services().ReportScore(12, kBoard);
  Services().ShowLeaderboardUI();
  const auto& r = Services().Requests();
  // Two requests from SignIn() and three from this test. No frame has run since, so a call is
  // recorded when made, not when answered.
  ASSERT_EQ(r.size(), 5u);
  EXPECT_EQ(r[0].kind, Kind::Activate);
  EXPECT_EQ(r[1].kind, Kind::Authenticate);
  EXPECT_EQ(r[2].kind, Kind::ReportProgress);
  EXPECT_EQ(r[2].id, kSteps);
  EXPECT_DOUBLE_EQ(r[2].value, 12.0);
  EXPECT_EQ(r[3].kind, Kind::ReportScore);
  EXPECT_EQ(r[3].id, kBoard);
  EXPECT_EQ(r[4].kind, Kind::ShowLeaderboard);
}

// Thousands of matches in one session: the record of calls keeps only the latest.
TEST_F(GameServicesTest, TheRecordOfCallsStaysBoundedOverALongSession) {
  SignIn();
  // Three times the limit, so the record must drop old entries many times over; the two calls from
  // SignIn() go first.
  const std::size_t calls = 3 * GameServices::kKeptRequests;
  for (std::size_t i = 0; i < calls; ++i) Services().ReportScore(static_cast<std::int64_t>(i), kBoard);
  World().RunFrames(1);
  const auto& r = Services().Requests();
  ASSERT_EQ(r.size(), GameServices::kKeptRequests);
  EXPECT_DOUBLE_EQ(r.back().value, static_cast<double>(calls - 1)) << "the latest is kept";
  // Values run from 0 to calls - 1. With a limit of 4 there would be 12 calls, and the values 8 to
  // 11 would remain, so the front is 12 - 4 = 8.
  EXPECT_DOUBLE_EQ(r.front().value, static_cast<double>(calls - GameServices::kKeptRequests));
  EXPECT_EQ(Services().PendingCallbacks(), 0u);
}

TEST_F(GameServicesTest, TheDatabaseIsOpenedOncePerRun) {
  Services().Activate();
  const auto* store = Services().Store();
  Services().Activate();
  EXPECT_EQ(Services().Store(), store);
  EXPECT_EQ(OpenCount(DataDir() / "services.db"), 1);
  Restart();
  Services().Activate();
  // A second Activate() in the new run opens nothing either: the count goes from 1 to 2, one for
  // each run.
  Services().Activate();
  EXPECT_EQ(OpenCount(DataDir() / "services.db"), 2);
}

}  // namespace
