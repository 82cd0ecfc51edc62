#pragma once
// The online provider's client: a player account at a lanehop server, the
// matches waiting to be accepted, and the online leaderboard.
//
// It never blocks a frame: every request runs on its own thread, and what
// comes back is picked up by Poll() at a frame's input step. Matches are kept
// first in a local SQLite queue (online/queue.db in the data directory, with
// the account) and sent when the server can be reached, oldest first, with
// backoff; each carries an id made once, so a retry after a lost answer is
// never counted twice. The server computes the score from the match's replay:
// the score sent along is only a claim.
//
// The folder is below the data directory, so a recorded replay (which takes
// the data directory's own files) never carries the account's secret.
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class OnlineServices {
 public:
  struct BoardEntry {
    int rank = 0;
    std::string player;
    std::int64_t score = 0;
    std::int64_t achievedAtMs = 0;
  };
  // What the main thread knows, as of the last Poll().
  struct Status {
    bool signedIn = false;
    std::string player;         // the account's id, once made
    int queued = 0;             // matches not yet accepted
    int accepted = 0;           // matches accepted in this run
    int refused = 0;            // matches the server refused (never sent again)
    std::string lastError;      // the last failure, for the log and the screen
  };

  OnlineServices(std::string url, std::filesystem::path folder);
  ~OnlineServices();  // stops the thread; what is queued stays queued
  OnlineServices(const OnlineServices&) = delete;
  OnlineServices& operator=(const OnlineServices&) = delete;

  const std::string& Url() const { return url_; }

  // ---- main thread; each returns at once
  void SubmitMatch(std::string board, std::int64_t claimedScore, std::string replay);
  void ReportProgress(std::string achievement, double progress);
  void RefreshBoard(std::string board);
  // Takes what the thread has learnt; true if the board or the status changed.
  bool Poll();
  const Status& GetStatus() const { return status_; }
  // The board as last read from the server, or nothing before the first answer.
  const std::optional<std::vector<BoardEntry>>& Board() const { return board_; }

  // How long the n-th failed try of a submission waits before the next (tests).
  static double BackoffSeconds(int failures, double jitter01);

 private:
  struct Shared;
  void Run();

  std::string url_;
  std::filesystem::path folder_;
  std::unique_ptr<Shared> shared_;
  std::thread thread_;
  Status status_;
  std::optional<std::vector<BoardEntry>> board_;
};

}  // namespace engine
