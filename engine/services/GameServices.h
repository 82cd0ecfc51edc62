#pragma once
// The game-services client of one world: activation, sign-in with a status
// callback, achievement progress, leaderboard scores and the service's own
// achievements and leaderboard screens.
//
// The game never waits for an answer: every callback is called later, on the
// main thread, at a later frame than the call (never inside it), in the order
// of the calls. A callback that reaches a component should hold a Ref to it:
// the scene may have gone by the time the answer comes.
//
// What is stored and how progress counts is the provider's business; the one
// provider keeps its data locally in SQLite in the data directory
// (LocalServiceStore): progress never goes back, and 100 or more unlocks an
// achievement; every score reported is kept. Reports count only once signed
// in. When the provider is unavailable (no usable database) or
// LANEHOP_SERVICES=offline, sign-in reports an internal error and reports
// fail; LANEHOP_SERVICES=cancel makes sign-in report cancelled. The game
// plays on either way.
//
// With an online server (UseOnline, which the program calls at start unless
// it plays a replay), every score also goes to the server with the replay of the run so
// far, and the leaderboard screen can show the online board
// (OnlineServices.h). The game's own state never depends on the server's
// answers: a replay of the run plays the same without it.
//
// The screens are drawn by the game: asking to show one raises an event at
// the next frame, which the game's screen listens to; the screen reads what
// it shows through Achievements() and TopScores().
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Subsystem.h"

namespace engine {

class World;
class LocalServiceStore;
class OnlineServices;

enum class SignInStatus { Success, InternalError, Canceled };
// The status as the client names it: "Success", "InternalError", "Canceled".
const char* SignInStatusName(SignInStatus status);

class GameServices final : public Subsystem {
 public:
  // One achievement as stored: its best progress, and when it was unlocked.
  struct AchievementState {
    std::string id;
    double progress = 0.0;          // the best value reported
    bool unlocked = false;          // progress reached 100
    std::int64_t unlockedAtMs = 0;  // ms since 1970 by the local clock (the system's in headless runs); 0 while locked
  };
  // One leaderboard score, ranked best first (equal scores: the earlier first).
  struct ScoreEntry {
    int rank = 0;  // 1 for the best
    std::int64_t score = 0;
    std::int64_t reportedAtMs = 0;  // as unlockedAtMs
    bool thisRun = false;           // the latest score reported in this run of the game
  };
  // Every call made to the client, in order: what tests and tools read.
  enum class RequestKind { Activate, Authenticate, ReportProgress, ReportScore, ShowAchievements, ShowLeaderboard };
  struct Request {
    RequestKind kind;
    std::string id;      // achievement or leaderboard
    double value = 0.0;  // progress, or the score
  };

  explicit GameServices(World& world);
  ~GameServices() override;

  // The current world's client, made on first use.
  static GameServices& Current();

  void Activate();  // becomes the active client; opens the store once per run
  void Authenticate(std::function<void(SignInStatus)> callback);
  bool IsAuthenticated() const;
  void ReportProgress(std::string_view achievementId, double progress, std::function<void(bool)> callback = {});
  void ReportScore(std::int64_t score, std::string_view leaderboardId, std::function<void(bool)> callback = {});
  void ShowAchievementsUI();
  void ShowLeaderboardUI();

  Event<> onShowAchievements;  // the game opens its achievements screen
  Event<> onShowLeaderboard;   // the game opens its leaderboard screen
  // An achievement reached 100 for the first time (never for one unlocked
  // before), raised with its identifier at a later frame, before the report's callback.
  Event<const std::string&> onAchievementUnlocked;

  // ---- what the screens show (empty while the store is unavailable)
  bool IsAvailable() const;  // the store opened and can be written
  std::optional<AchievementState> Achievement(std::string_view achievementId) const;
  // The best `count` scores, best first.
  std::vector<ScoreEntry> TopScores(std::string_view leaderboardId, int count = 10) const;
  // The latest score reported to that leaderboard in this run, with its rank.
  std::optional<ScoreEntry> ThisRunScore(std::string_view leaderboardId) const;

  // ---- the online provider, beside the local one
  // Sends scores and progress to the server at `url` too; `runReplay` gives the replay of the run so far.
  void UseOnline(std::string url, std::function<std::string()> runReplay);
  OnlineServices* Online() { return online_.get(); }
  const OnlineServices* Online() const { return online_.get(); }
  void RefreshOnlineBoard(std::string_view leaderboardId);  // answered through onOnlineBoard
  // The online board as last read, best first; nothing before the server has answered.
  std::optional<std::vector<ScoreEntry>> OnlineTopScores() const;
  Event<> onOnlineBoard;  // the online board or the sign-in changed
  void EndFrame() override;  // a score reported this frame goes online with the frame's replay

  // ---- for tests and tools
  // The latest kKeptRequests calls, oldest first: a long session keeps no more.
  static constexpr std::size_t kKeptRequests = 512;
  const std::deque<Request>& Requests() const { return requests_; }
  std::uint64_t RequestCount() const { return requestCount_; }  // every call made, also those no longer kept
  std::size_t PendingCallbacks() const { return pending_.size(); }
  LocalServiceStore* Store() { return store_.get(); }  // null until activated
  int busyTimeoutMs = 200;                             // how long a write waits for another program's lock

  int Order() const override { return -50; }
  void ProcessInput() override;  // delivers the answers due

 private:
  struct Pending {
    std::uint64_t frame;  // delivered at a later frame than this one
    std::function<void()> deliver;
  };
  void Queue(std::function<void()> deliver);
  std::int64_t NowMs() const;

  World& world_;
  std::unique_ptr<LocalServiceStore> store_;
  std::function<std::string()> runReplay_;
  std::unique_ptr<OnlineServices> online_;
  std::vector<std::pair<std::string, std::int64_t>> toSubmit_;  // leaderboard, score
  std::string lastOnlineError_;
  bool activated_ = false;
  bool authenticated_ = false;
  void Note(RequestKind kind, std::string_view id = {}, double value = 0.0);
  std::deque<Request> requests_;
  std::uint64_t requestCount_ = 0;
  std::vector<Pending> pending_;
  std::vector<Pending> delivering_;
  std::vector<Pending> waiting_;
  std::vector<std::pair<std::string, std::int64_t>> runScores_;  // leaderboard, row of this run's latest score
};

}  // namespace engine
