#pragma once
// A bounded pool of verification workers: each replay is played by a child
// process (`lanehop-server verify`) under limits of memory, CPU time and wall
// time, at most `workers` at once; a submission beyond the waiting room is
// turned away at once rather than queued without end.
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "server/ReplayCheck.h"

namespace server {

struct VerifierLimits {
  std::uint64_t memoryBytes = 1024ull << 20;  // a child's address space
  int cpuSeconds = 30;                        // a child's CPU time
  int wallSeconds = 60;                       // a child's time from start to answer
};

struct VerifierBusy : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class Verifier {
 public:
  // `program` is this server's own executable; `workDir` a folder of its own for the children's files.
  Verifier(std::filesystem::path program, std::filesystem::path workDir, int workers, int waiting,
           VerifierLimits limits);
  ~Verifier();

  // Plays `replay` in a child; throws VerifierBusy when every worker is taken and the waiting room is full.
  ReplayVerdict Verify(std::string_view replay, const std::string& board);

  int Workers() const { return workers_; }

 private:
  int TakeSlot();
  void GiveSlot(int slot);
  ReplayVerdict RunChild(int slot, std::string_view replay, const std::string& board);

  std::filesystem::path program_;
  std::filesystem::path workDir_;
  int workers_;
  int waitingRoom_;
  VerifierLimits limits_;
  std::mutex mutex_;
  std::condition_variable freed_;
  std::vector<int> freeSlots_;
  int waiting_ = 0;
};

// The child's side: sets its own limits, plays the file, prints the verdict as one line of JSON.
int RunVerifyChild(const std::string& file, const std::string& board, std::uint64_t memoryBytes, int cpuSeconds);

}  // namespace server
