/*
 * Records sign-in, achievement progress and scores in a local store and answers through callbacks
 * that run in a later frame. A request notes itself, settles its result at once and passes the
 * answer to Queue, which stamps it with the current frame; ProcessInput delivers those from
 * earlier frames. Local reports succeed only after Activate has opened the store and Authenticate
 * has then succeeded. Scores for the online server wait in `toSubmit_` until EndFrame sends them
 * with the run's replay, whether or not the local sign-in worked.
 */
#include "engine/services/GameServices.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/LocalServiceStore.h"
#include "engine/services/OnlineServices.h"

namespace engine {

namespace {

constexpr const char* kDatabaseFile = "services.db";

// LANEHOP_SERVICES picks how sign-in ends, so that every outcome can be seen.
enum class Mode { Local, Offline, Cancel };

// Read again at each sign-in, so a changed variable counts from the next attempt. Unset and empty
// both mean local.
Mode ReadMode() {
  const char* value = std::getenv("LANEHOP_SERVICES");
  const std::string_view mode = value ? value : "";
  if (mode.empty() || mode == "local") return Mode::Local;
  if (mode == "offline") return Mode::Offline;
  if (mode == "cancel") return Mode::Cancel;
  Log::Warning(fmt::format("LANEHOP_SERVICES=\"{}\" is not one of local, offline, cancel; using local", mode));
  return Mode::Local;
}

}  // namespace

const char* SignInStatusName(SignInStatus status) {
  switch (status) {
    case SignInStatus::Success:
      return "Success";
    case SignInStatus::InternalError:
      return "InternalError";
    case SignInStatus::Canceled:
      return "Canceled";
  }
  // Reached only by a value outside the enum.
  return "InternalError";
}

GameServices::GameServices(World& world) : world_(world) {}
// Defined here because the unique_ptr members need the complete store and online types to delete
// them.
GameServices::~GameServices() = default;

GameServices& GameServices::Current() { return World::Current().GetSubsystem<GameServices>(); }

void GameServices::Activate() {
  Note(RequestKind::Activate);
  activated_ = true;
  // The store object stays even when opening failed, so later calls do not try again; IsAvailable
  // tells the two cases apart.
  if (store_) return;  // opened (or tried) once per run
  store_ = std::make_unique<LocalServiceStore>();
  // The timeout is handed over here, so changing `busyTimeoutMs` after the first activation does
  // not reach the store.
  store_->Open(world_.DataDir() / kDatabaseFile, busyTimeoutMs);
}

void GameServices::Authenticate(std::function<void(SignInStatus)> callback) {
  Note(RequestKind::Authenticate);
  SignInStatus status = SignInStatus::Success;
  const Mode mode = ReadMode();
  if (!activated_) {
    Log::Warning("Game services: sign-in was asked for before the client was activated");
    status = SignInStatus::InternalError;
  } else if (mode == Mode::Offline) {
    status = SignInStatus::InternalError;
  } else if (mode == Mode::Cancel) {
    status = SignInStatus::Canceled;
  } else if (!IsAvailable()) {
    status = SignInStatus::InternalError;
  }
  // Every attempt overwrites the state: one that fails after an earlier success signs the player
  // out.
  authenticated_ = status == SignInStatus::Success;
  if (callback) Queue([callback = std::move(callback), status] { callback(status); });
}

bool GameServices::IsAuthenticated() const { return authenticated_; }

bool GameServices::IsAvailable() const { return store_ && store_->IsOpen(); }

void GameServices::ReportProgress(std::string_view achievementId, double progress, std::function<void(bool)> callback) {
  Note(RequestKind::ReportProgress, achievementId, progress);
  bool ok = false;
  if (achievementId.empty() || !std::isfinite(progress)) {
    Log::Warning(fmt::format("Game services: refused a progress of {} for \"{}\": it needs an identifier and a number",
                             progress, achievementId));
  } else if (authenticated_ && IsAvailable()) {
    // The state is read before and after the write to catch the moment of unlocking. Going from 80
    // to 100 raises the event; another 100 later does not.
    const auto before = Achievement(achievementId);
    const bool wasUnlocked = before && before->unlocked;
    ok = store_->RecordProgress(achievementId, progress, NowMs());
    const auto after = ok && !wasUnlocked ? Achievement(achievementId) : std::nullopt;
    // Queued ahead of the callback below, so the event arrives first. The identifier is copied
    // because the caller's view may be gone by then.
    if (after && after->unlocked) Queue([this, id = std::string(achievementId)] { onAchievementUnlocked.Raise(id); });
  }
  if (online_ && !achievementId.empty() && std::isfinite(progress)) online_->ReportProgress(std::string(achievementId), progress);
  if (callback) Queue([callback = std::move(callback), ok] { callback(ok); });
}

void GameServices::ReportScore(std::int64_t score, std::string_view leaderboardId, std::function<void(bool)> callback) {
  Note(RequestKind::ReportScore, leaderboardId, static_cast<double>(score));
  bool ok = false;
  // Kept apart from the local result: the score goes online even when the store refuses it.
  if (online_ && !leaderboardId.empty()) toSubmit_.emplace_back(std::string(leaderboardId), score);
  if (leaderboardId.empty()) {
    Log::Warning("Game services: refused a score without a leaderboard identifier");
  } else if (authenticated_ && IsAvailable()) {
    if (const auto row = store_->RecordScore(leaderboardId, score, NowMs())) {
      ok = true;
      // One entry per leaderboard, so a later score in the same run replaces the row of the
      // earlier one.
      auto it =
          std::find_if(runScores_.begin(), runScores_.end(), [&](const auto& e) { return e.first == leaderboardId; });
      if (it == runScores_.end()) {
        runScores_.emplace_back(std::string(leaderboardId), *row);
      } else {
        it->second = *row;
      }
    }
  }
  if (callback) Queue([callback = std::move(callback), ok] { callback(ok); });
}

void GameServices::ShowAchievementsUI() {
  Note(RequestKind::ShowAchievements);
  Queue([this] { onShowAchievements.Raise(); });
}

void GameServices::ShowLeaderboardUI() {
  Note(RequestKind::ShowLeaderboard);
  Queue([this] { onShowLeaderboard.Raise(); });
}

std::optional<GameServices::AchievementState> GameServices::Achievement(std::string_view achievementId) const {
  return IsAvailable() ? store_->Achievement(achievementId) : std::nullopt;
}

std::vector<GameServices::ScoreEntry> GameServices::TopScores(std::string_view leaderboardId, int count) const {
  if (!IsAvailable()) return {};
  auto scores = store_->TopScores(leaderboardId, count);
  if (const auto mine = ThisRunScore(leaderboardId)) {
    // Matched by rank: if this run's score is 14th and ten are asked for, no entry is marked.
    for (auto& s : scores) s.thisRun = s.rank == mine->rank;
  }
  return scores;
}

std::optional<GameServices::ScoreEntry> GameServices::ThisRunScore(std::string_view leaderboardId) const {
  if (!IsAvailable()) return std::nullopt;
  for (const auto& [board, row] : runScores_) {
    // Only the row is remembered and the entry is read anew, since its rank can change as more
    // scores are stored.
    if (board == leaderboardId) return store_->ScoreByRow(leaderboardId, row);
  }
  return std::nullopt;
}

void GameServices::Note(RequestKind kind, std::string_view id, double value) {
  // Dropping the oldest first keeps the size at the limit: after 600 calls 512 remain, while the
  // count says 600.
  if (requests_.size() == kKeptRequests) requests_.pop_front();
  requests_.push_back({kind, std::string(id), value});
  ++requestCount_;
}

void GameServices::Queue(std::function<void()> deliver) {
  pending_.push_back({world_.time.frameCount, std::move(deliver)});
}

void GameServices::UseOnline(std::string url, std::function<std::string()> runReplay) {
  runReplay_ = std::move(runReplay);
  // The old provider goes before a new one is made on the same directory. An empty url therefore
  // just switches online play off.
  online_.reset();
  if (url.empty()) return;
#ifdef __EMSCRIPTEN__
  // A page has neither the threads nor the sockets the online provider runs on: the board stays on this device.
  Log::Warning("Game services: the browser version has no online services; scores stay on this device");
#else
  // Connected from the start of the run, so a match played without the menu (--scene) goes online too.
  online_ = std::make_unique<OnlineServices>(url, world_.DataDir() / "online");
  Log::Info("Game services: online at " + url);
#endif
}

void GameServices::RefreshOnlineBoard(std::string_view leaderboardId) {
  if (online_) online_->RefreshBoard(std::string(leaderboardId));
}

std::optional<std::vector<GameServices::ScoreEntry>> GameServices::OnlineTopScores() const {
  if (!online_ || !online_->Board()) return std::nullopt;
  std::vector<ScoreEntry> scores;
  const std::string& me = online_->GetStatus().player;
  for (const auto& e : *online_->Board()) {
    // Here `thisRun` marks entries of the signed-in player, whichever run they came from.
    scores.push_back({.rank = e.rank, .score = e.score, .reportedAtMs = e.achievedAtMs, .thisRun = e.player == me});
  }
  return scores;
}

void GameServices::EndFrame() {
  if (toSubmit_.empty()) return;
  // The recording holds this frame now, with its end state: the server plays it to here.
  if (online_ && runReplay_) {
    // Made once and shared by every score of this frame.
    const std::string replay = runReplay_();
    for (auto& [board, score] : toSubmit_) online_->SubmitMatch(std::move(board), score, replay);
  }
  // Also clears when there is no provider or replay function, so such scores are dropped rather
  // than sent later.
  toSubmit_.clear();
}

void GameServices::ProcessInput() {
  if (online_ && online_->Poll()) {
    const auto& status = online_->GetStatus();
    // A lasting error is logged once. Since an empty error is remembered too, the same message is
    // logged again if it returns after a recovery.
    if (!status.lastError.empty() && status.lastError != lastOnlineError_) {
      Log::Warning("Game services online: " + status.lastError);
    }
    lastOnlineError_ = status.lastError;
    onOnlineBoard.Raise();
  }
  if (pending_.empty()) return;
  // Answers queued in this frame (also by an answer being delivered) wait for the next one.
  const std::uint64_t frame = world_.time.frameCount;
  delivering_.clear();
  waiting_.clear();
  // An answer queued in frame 10 goes out in frame 11 at the earliest. Splitting in one pass keeps
  // the order of the calls.
  for (auto& p : pending_) (p.frame < frame ? delivering_ : waiting_).push_back(std::move(p));
  // Done before any callback runs: a callback may queue more, which then lands in `pending_` and
  // leaves the list being walked alone.
  pending_.swap(waiting_);
  for (auto& p : delivering_) {
    // Caught one by one, so a callback that throws does not hold back the rest.
    try {
      p.deliver();
    } catch (const std::exception& e) {
      Log::Error(fmt::format("A game-services callback failed: {}", e.what()));
    }
  }
  // Frees what the callbacks captured now instead of at the next delivery.
  delivering_.clear();
}

std::int64_t GameServices::NowMs() const {
  // A world without a local clock of its own (a headless run) dates by the system's.
  if (world_.time.clockEpochMs == 0) {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  }
  // `realTime` is in seconds: 2.5 adds 2500 ms to the world's starting time.
  return world_.time.clockEpochMs + std::llround(world_.time.realTime * 1000.0);
}

}  // namespace engine
