/*
 * Sends finished matches and achievement progress to a server and fetches leaderboards, on a
 * thread of its own so that the game does not wait for the network. The public methods put work
 * into Shared under its mutex and wake the thread; Run takes it, stores matches in an SQLite
 * outbox, signs in, sends what is due and publishes results back. Poll copies those results into
 * status_ and board_ for the caller. A match leaves the outbox only after a final answer, and
 * failed ones wait with a growing delay. The destructor gives the thread a short grace period
 * before it stops and joins it.
 */
#include "engine/services/OnlineServices.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <fmt/format.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>

namespace engine {

namespace {

constexpr const char* kQueueFile = "queue.db";
// The full wait after a first failure; BackoffSeconds doubles it for each further one up to the
// maximum below.
constexpr double kFirstBackoffSeconds = 0.5;
constexpr double kMaxBackoffSeconds = 60.0;
// The longest sleep when no retry is nearer; new work wakes the thread earlier.
constexpr auto kIdleWait = std::chrono::seconds(30);
constexpr int kConnectSeconds = 3;
constexpr int kAnswerSeconds = 60;  // a submission is answered once its replay has been played
constexpr int kBoardRows = 10;
// Bounds how long closing the game can wait for sending before the destructor cuts off the request
// in flight.
constexpr auto kQuitGrace = std::chrono::seconds(5);

// Wall-clock time: a retry's due time is kept in the queue across runs.
std::int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Four 32-bit values of eight padded hex digits give 32 characters. The id is stored with the
// match and sent again with each retry, so the server can recognise a match that it has already
// counted.
std::string NewSubmissionId() {
  std::random_device source;  // the operating system's random source
  std::string id;
  for (int i = 0; i < 4; ++i) id += fmt::format("{:08x}", source());
  return id;
}

// Turns a failed request into text for lastError. The test for a missing answer must come first,
// since without one there is no status or body to read.
std::string ErrorOf(const httplib::Result& res) {
  if (!res) return "the server cannot be reached (" + httplib::to_string(res.error()) + ")";
  // With exceptions turned off, a body that is not JSON gives a discarded value, which is not an
  // object, so the plain status text is used.
  const auto body = nlohmann::json::parse(res->body, nullptr, false);
  if (body.is_object() && body.contains("error") && body["error"].is_string()) {
    return fmt::format("{} ({})", body["error"].get<std::string>(), res->status);
  }
  return fmt::format("the server answered {}", res->status);
}

// Worth trying again later: no answer, the server busy or failing, too many requests.
bool Transient(const httplib::Result& res) {
  return !res || res->status >= 500 || res->status == 429 || res->status == 408;
}

}  // namespace

// Holds all that the two threads exchange, and the mutex guards every field. The caller's side
// fills matches, progress and boards, which Run empties; Run fills status and board, which Poll
// copies out.
struct OnlineServices::Shared {
  struct NewMatch {
    std::string board;
    std::int64_t claimed = 0;
    std::string replay;
  };
  std::mutex mutex;
  std::condition_variable wake;
  // Ends the thread at the next check, with rows possibly still in the outbox, whereas quitting
  // lets it send what is due first.
  bool stop = false;
  bool quitting = false;  // the game is closing: send what is due, then end
  // The condition that the destructor waits for on ended; without it a notification sent before
  // the wait began would be missed.
  bool finished = false;
  std::condition_variable ended;
  // From the main thread.
  std::vector<NewMatch> matches;
  std::vector<std::pair<std::string, double>> progress;
  std::vector<std::string> boards;
  // From the thread.
  Status status;
  // Set with each new result and cleared by Poll, so that frames without news copy nothing.
  bool changed = false;
  std::optional<std::vector<BoardEntry>> board;
  // Points to the client that lives on Run's stack, and is null before Run sets it and after it
  // ends, so it may be used only under the mutex.
  httplib::Client* client = nullptr;
};

double OnlineServices::BackoffSeconds(int failures, double jitter01) {
  const double full = std::min(kMaxBackoffSeconds, kFirstBackoffSeconds * std::pow(2.0, std::max(0, failures - 1)));
  return full * (0.5 + 0.5 * std::clamp(jitter01, 0.0, 1.0));  // spread, so that clients do not retry in step
}

// The thread starts in the body, after shared_ has been made, because Run uses it at once.
OnlineServices::OnlineServices(std::string url, std::filesystem::path folder)
    : url_(std::move(url)), folder_(std::move(folder)), shared_(std::make_unique<Shared>()) {
  thread_ = std::thread([this] { Run(); });
}

// Waiting on ended releases the mutex, so the thread can go on working during the grace period.
// After that, stop ends the loop and the client's stop breaks off a blocked request, for which
// join could otherwise wait up to the read timeout. A match cut off this way still has its outbox
// row.
OnlineServices::~OnlineServices() {
  {
    // The matches due get a moment to be sent; what is left goes in the next run.
    std::unique_lock lock(shared_->mutex);
    shared_->quitting = true;
    shared_->wake.notify_all();
    shared_->ended.wait_for(lock, kQuitGrace, [&] { return shared_->finished; });
    shared_->stop = true;
    if (shared_->client) shared_->client->stop();  // ends a request in flight
  }
  shared_->wake.notify_all();
  thread_.join();
}

void OnlineServices::SubmitMatch(std::string board, std::int64_t claimedScore, std::string replay) {
  {
    std::lock_guard lock(shared_->mutex);
    shared_->matches.push_back({std::move(board), claimedScore, std::move(replay)});
    // Raises the caller's own copy at once, so the match shows as queued before the thread has
    // seen it. The next successful Poll replaces the number with the thread's count.
    ++status_.queued;
  }
  shared_->wake.notify_all();
}

void OnlineServices::ReportProgress(std::string achievement, double progress) {
  {
    std::lock_guard lock(shared_->mutex);
    shared_->progress.emplace_back(std::move(achievement), progress);
  }
  shared_->wake.notify_all();
}

// A board that already waits is not added twice, so calling this repeatedly costs one request.
void OnlineServices::RefreshBoard(std::string board) {
  {
    std::lock_guard lock(shared_->mutex);
    if (std::find(shared_->boards.begin(), shared_->boards.end(), board) == shared_->boards.end())
      shared_->boards.push_back(std::move(board));
  }
  shared_->wake.notify_all();
}

// Returns true only when new results were copied. If the thread holds the mutex, changed stays set
// and a later call picks the results up.
bool OnlineServices::Poll() {
  std::unique_lock lock(shared_->mutex, std::try_to_lock);  // never wait on the thread in a frame
  if (!lock.owns_lock() || !shared_->changed) return false;
  shared_->changed = false;
  status_ = shared_->status;
  // The thread counts only rows in its outbox, so the matches it has not yet taken are added here.
  status_.queued += static_cast<int>(shared_->matches.size());
  board_ = shared_->board;
  return true;
}

// Each round takes the waiting work, stores the matches, signs in if needed, sends, fetches
// boards, and then ends or sleeps. The connection, the client and the account data are locals of
// this function, so only this thread touches them, apart from the client pointer lent out for
// stopping.
void OnlineServices::Run() {
  Shared& s = *shared_;
  // Takes the mutex itself, so it must not be called while this thread already holds it:
  // std::mutex is not recursive.
  auto publish = [&](auto&& change) {
    std::lock_guard lock(s.mutex);
    change(s.status);
    s.changed = true;
  };
  std::optional<SQLite::Database> db;
  try {
    std::filesystem::create_directories(folder_);
    // The account table in this folder holds the secret that signs the player in, so the folder is
    // opened to its owner only.
    std::filesystem::permissions(folder_, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
    db.emplace(folder_ / kQueueFile, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE, 2000);
    db->exec(
        "CREATE TABLE IF NOT EXISTS account (server TEXT PRIMARY KEY, id TEXT NOT NULL, secret TEXT NOT NULL);"
        "CREATE TABLE IF NOT EXISTS outbox (submission TEXT PRIMARY KEY, server TEXT NOT NULL, board TEXT NOT NULL,"
        " claimed INTEGER NOT NULL, replay BLOB NOT NULL, failures INTEGER NOT NULL DEFAULT 0,"
        " next_ms INTEGER NOT NULL DEFAULT 0)");
  } catch (const std::exception& e) {
    // The thread goes on without a database; the code below that needs one tests db first.
    publish([&](Status& st) { st.lastError = fmt::format("the online queue cannot be opened: {}", e.what()); });
    db.reset();
  }

  httplib::Client http(url_);
  http.set_connection_timeout(kConnectSeconds, 0);
  http.set_read_timeout(kAnswerSeconds, 0);
  http.set_write_timeout(kAnswerSeconds, 0);
  {
    std::lock_guard lock(s.mutex);
    s.client = &http;
  }
  std::string player, secret;
  bool signedIn = false;
  int accountFailures = 0;
  std::int64_t accountNextMs = 0;
  std::mt19937 jitter(std::random_device{}());
  auto jitter01 = [&] { return std::uniform_real_distribution<double>(0.0, 1.0)(jitter); };

  // Only rows for this server count. Both tables carry the server's address, so accounts and
  // queues for different servers can share one file.
  auto queuedCount = [&] {
    if (!db) return 0;
    SQLite::Statement q(*db, "SELECT count(*) FROM outbox WHERE server = ?");
    q.bind(1, url_);
    return q.executeStep() ? q.getColumn(0).getInt() : 0;
  };
  // Captures by reference and so reads the current player and secret at each call, including an
  // account made a moment ago.
  auto auth = [&] { return httplib::Headers{{"Authorization", "Lanehop " + player + ":" + secret}}; };

  for (;;) {
    std::vector<Shared::NewMatch> matches;
    std::vector<std::pair<std::string, double>> progress;
    std::vector<std::string> boards;
    {
      // The lists are swapped out under the lock and worked on after it is released, so a slow
      // request does not block the threads that add work.
      std::lock_guard lock(s.mutex);
      if (s.stop) break;
      matches.swap(s.matches);
      progress.swap(s.progress);
      boards.swap(s.boards);
    }
    try {
      // Each match is in the queue before anything is sent: a crash or a quit loses none.
      for (auto& m : matches) {
        if (!db) break;
        SQLite::Statement insert(*db, "INSERT INTO outbox (submission, server, board, claimed, replay) VALUES (?, ?, ?, ?, ?)");
        // The columns failures and next_ms are left to their default of 0, which makes a new match
        // due at once.
        insert.bind(1, NewSubmissionId());
        insert.bind(2, url_);
        insert.bind(3, m.board);
        insert.bind(4, static_cast<std::int64_t>(m.claimed));
        insert.bind(5, m.replay.data(), static_cast<int>(m.replay.size()));
        insert.exec();
      }
      if (!matches.empty()) publish([&](Status& st) { st.queued = queuedCount(); });

      // Reads the stored account in the first round, and again after a rejected one was cleared.
      if (player.empty() && db) {
        SQLite::Statement q(*db, "SELECT id, secret FROM account WHERE server = ?");
        q.bind(1, url_);
        if (q.executeStep()) {
          player = q.getColumn(0).getString();
          secret = q.getColumn(1).getString();
        }
      }
      const std::int64_t now = NowMs();
      // Once signed in, this block is skipped until a match is answered with 401. Until then
      // accountNextMs spaces the attempts.
      if (!signedIn && now >= accountNextMs) {
        bool ok = false;
        std::string error;
        if (player.empty()) {
          auto res = http.Post("/v1/players");
          const auto body = res && res->status == 201 ? nlohmann::json::parse(res->body, nullptr, false) : nlohmann::json();
          if (body.is_object() && body.contains("id") && body.contains("secret") && db) {
            player = body["id"].get<std::string>();
            secret = body["secret"].get<std::string>();
            SQLite::Statement keep(*db, "INSERT OR REPLACE INTO account (server, id, secret) VALUES (?, ?, ?)");
            keep.bind(1, url_);
            keep.bind(2, player);
            keep.bind(3, secret);
            keep.exec();
          } else {
            error = ErrorOf(res);
          }
        }
        // Not an else branch: an account created just above is checked in the same round.
        if (!player.empty()) {
          auto res = http.Get("/v1/me", auth());
          ok = res && res->status == 200;
          if (!ok) error = ErrorOf(res);
          // Only a 401 discards the account; with other failures it is kept and tried again. The
          // queued matches are stored by server and not by player, so they go out under the new
          // account.
          if (res && res->status == 401 && db) {  // the server no longer knows this account: make a new one
            SQLite::Statement forget(*db, "DELETE FROM account WHERE server = ?");
            forget.bind(1, url_);
            forget.exec();
            player.clear();
            secret.clear();
          }
        }
        signedIn = ok;
        if (ok) {
          accountFailures = 0;
        } else {
          // The first failure makes the counter 1 and sets the next attempt 250 to 500
          // milliseconds later. A success sets the counter back to 0.
          accountNextMs = now + static_cast<std::int64_t>(1000 * BackoffSeconds(++accountFailures, jitter01()));
        }
        publish([&](Status& st) {
          st.signedIn = ok;
          st.player = player;
          if (!ok) st.lastError = error;
        });
      }

      if (signedIn) {
        for (const auto& [achievement, value] : progress) {
          http.Post("/v1/achievements", auth(), nlohmann::json{{"id", achievement}, {"progress", value}}.dump(),
                    "application/json");  // best effort: the server grants most achievements from matches
        }
        // The due matches, oldest first, until one fails.
        while (db) {
          SQLite::Statement due(*db,
                                "SELECT submission, board, claimed, replay, failures FROM outbox "
                                "WHERE server = ? AND next_ms <= ? ORDER BY rowid LIMIT 1");
          due.bind(1, url_);
          due.bind(2, static_cast<std::int64_t>(NowMs()));
          if (!due.executeStep()) break;
          const std::string submission = due.getColumn(0).getString();
          const std::string board = due.getColumn(1).getString();
          const std::int64_t claimed = due.getColumn(2).getInt64();
          const auto blob = due.getColumn(3);
          // Copied out because the column's memory is valid only until the statement is reset or
          // stepped.
          const std::string replay(static_cast<const char*>(blob.getBlob()), static_cast<std::size_t>(blob.getBytes()));
          const int failures = due.getColumn(4).getInt();
          // Ends the read before the upload, which may take up to a minute, so that no open read
          // on the queue lasts that long.
          due.reset();
          httplib::Headers headers = auth();
          headers.emplace("Lanehop-Submission", submission);
          headers.emplace("Lanehop-Board", board);
          headers.emplace("Lanehop-Claimed-Score", std::to_string(claimed));
          auto res = http.Post("/v1/matches", headers, replay, "text/plain");
          // A 401 concerns the account and not the match, so the match is kept and delayed like
          // one with a temporary failure.
          if (Transient(res) || res->status == 401) {
            SQLite::Statement later(*db, "UPDATE outbox SET failures = ?, next_ms = ? WHERE submission = ?");
            later.bind(1, failures + 1);
            later.bind(2, static_cast<std::int64_t>(NowMs() + 1000 * BackoffSeconds(failures + 1, jitter01())));
            later.bind(3, submission);
            later.exec();
            // The time for the next sign-in already lies in the past after an earlier success, so
            // the account is checked again in the next round almost at once.
            if (res && res->status == 401) signedIn = false;
            publish([&](Status& st) { st.lastError = ErrorOf(res); });
            break;
          }
          // Accepted, counted before (a retry), or refused for good: it leaves the queue.
          SQLite::Statement done(*db, "DELETE FROM outbox WHERE submission = ?");
          done.bind(1, submission);
          done.exec();
          const bool accepted = res->status == 200 || res->status == 409;
          const int left = queuedCount();
          publish([&](Status& st) {
            st.queued = left;
            (accepted ? st.accepted : st.refused) += 1;
            if (!accepted) st.lastError = ErrorOf(res);
          });
          // Added before the fetch below, so the new standing arrives in the same round.
          if (accepted) boards.push_back(board);  // the board may have changed
        }
        // unique removes only neighbouring duplicates, so the names are sorted first: two accepted
        // matches and a refresh for one board make one request.
        std::sort(boards.begin(), boards.end());
        boards.erase(std::unique(boards.begin(), boards.end()), boards.end());
        for (const auto& board : boards) {
          auto res = http.Get(fmt::format("/v1/boards/{}/top?count={}", board, kBoardRows));
          const auto body = res && res->status == 200 ? nlohmann::json::parse(res->body, nullptr, false) : nlohmann::json();
          if (!body.is_object() || !body.contains("entries") || !body["entries"].is_array()) {
            publish([&](Status& st) { st.lastError = ErrorOf(res); });
            continue;
          }
          std::vector<BoardEntry> entries;
          for (const auto& e : body["entries"]) {
            // A missing field gets its default, but one of the wrong type throws. The handler
            // below then reports it, and the board shown before stays, since entries is handed
            // over only when complete.
            entries.push_back({e.value("rank", 0), e.value("player", std::string()), e.value("score", std::int64_t{0}),
                               e.value("achievedAtMs", std::int64_t{0})});
          }
          std::lock_guard lock(s.mutex);
          s.board = std::move(entries);
          s.changed = true;
        }
      } else if (!boards.empty()) {
        std::lock_guard lock(s.mutex);
        s.boards.insert(s.boards.end(), boards.begin(), boards.end());  // asked again once signed in
      }
    } catch (const std::exception& e) {
      publish([&](Status& st) { st.lastError = fmt::format("the online queue failed: {}", e.what()); });
    }

    bool due = false;
    // Looked up after sending: a match that just failed has a later next_ms and is not due, so
    // closing the game does not wait for its retry. Without a sign-in nothing counts as due, as
    // nothing could be sent.
    if (db && signedIn) {
      SQLite::Statement q(*db, "SELECT 1 FROM outbox WHERE server = ? AND next_ms <= ?");
      q.bind(1, url_);
      q.bind(2, static_cast<std::int64_t>(NowMs()));
      due = q.executeStep();
    }
    {
      std::lock_guard lock(s.mutex);
      // A match that arrived after the lists were taken keeps the thread for another round, so
      // that it reaches the outbox before the end.
      if (s.quitting && !due && s.matches.empty()) break;
    }
    // Sleep until the next due match, a retry of the sign-in, or new work.
    std::int64_t wakeMs = NowMs() + std::chrono::duration_cast<std::chrono::milliseconds>(kIdleWait).count();
    // If the retry is due in 400 milliseconds, the sleep lasts that long and not the full 30
    // seconds.
    if (!signedIn) wakeMs = std::min(wakeMs, accountNextMs);
    if (db && signedIn) {
      SQLite::Statement next(*db, "SELECT min(next_ms) FROM outbox WHERE server = ?");
      next.bind(1, url_);
      if (next.executeStep() && !next.getColumn(0).isNull()) wakeMs = std::min(wakeMs, next.getColumn(0).getInt64());
    }
    std::unique_lock lock(s.mutex);
    // A due time in the past gives a wait of 1 millisecond, not a negative one. The predicate
    // counts waiting boards only when signed in: those put back above would otherwise end each
    // wait at once and keep the loop spinning until the sign-in works.
    s.wake.wait_for(lock, std::chrono::milliseconds(std::max<std::int64_t>(1, wakeMs - NowMs())), [&] {
      return s.stop || s.quitting || !s.matches.empty() || !s.progress.empty() || (!s.boards.empty() && signedIn);
    });
  }
  std::lock_guard lock(s.mutex);
  // Cleared under the mutex before the client is destroyed at the end of this function, so the
  // destructor cannot call stop on an object that is gone.
  s.client = nullptr;
  s.finished = true;
  s.ended.notify_all();
}

}  // namespace engine
