/*
 * Runs each replay in a child process and turns what comes back into a verdict. Verify takes a
 * slot number, writes the replay into that slot's folder, starts the program's `verify` command
 * and reads JSON from a pipe until end of file or the wall-clock deadline, then gives the slot
 * back. RunVerifyChild is the other end of that pipe. Threads share the slot list and the waiting
 * count under one mutex, while a slot's folder belongs to whoever holds the slot.
 */
#include "server/Verifier.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <system_error>

#include <fmt/format.h>

extern char** environ;

namespace server {

namespace {

// Checked before each append, so the kept text can pass it by less than one read: 65535 bytes plus
// a read of 4096 makes 69631, and nothing is added after that.
constexpr std::size_t kMaxVerdictBytes = 64 * 1024;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressLimitWorks = false;  // the sanitizer's shadow memory needs far more address space
#else
constexpr bool kAddressLimitWorks = true;
#endif

void RemoveContents(const std::filesystem::path& dir) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) std::filesystem::remove_all(entry.path(), ec);
}

}  // namespace

Verifier::Verifier(std::filesystem::path program, std::filesystem::path workDir, int workers, int waiting,
                   VerifierLimits limits)
    : program_(std::move(program)), workDir_(std::move(workDir)), workers_(workers), waitingRoom_(waiting),
      limits_(limits) {
  for (int i = 0; i < workers_; ++i) {
    freeSlots_.push_back(i);
    std::filesystem::create_directories(workDir_ / fmt::format("worker-{}", i) / "tmp");
  }
}

Verifier::~Verifier() {
  std::error_code ec;
  std::filesystem::remove_all(workDir_, ec);
}

// Blocks until a slot is free, or throws at once when the waiting room is full too. With 2 workers
// and a waiting room of 3, two callers hold slots and three wait, so `waiting_` is 3 and a sixth
// caller gets VerifierBusy.
int Verifier::TakeSlot() {
  std::unique_lock lock(mutex_);
  if (freeSlots_.empty() && waiting_ >= waitingRoom_) {
    throw VerifierBusy("every verification worker is busy and the waiting room is full");
  }
  ++waiting_;
  freed_.wait(lock, [&] { return !freeSlots_.empty(); });
  --waiting_;
  const int slot = freeSlots_.back();
  freeSlots_.pop_back();
  return slot;
}

void Verifier::GiveSlot(int slot) {
  {
    std::lock_guard lock(mutex_);
    // Each slot must come back exactly once: a lost one shrinks the pool, and one returned twice
    // would put two children in the same folder.
    freeSlots_.push_back(slot);
  }
  freed_.notify_one();
}

ReplayVerdict Verifier::Verify(std::string_view replay, const std::string& board) {
  const int slot = TakeSlot();
  try {
    ReplayVerdict v = RunChild(slot, replay, board);
    GiveSlot(slot);
    return v;
  } catch (...) {
    GiveSlot(slot);
    throw;
  }
}

ReplayVerdict Verifier::RunChild(int slot, std::string_view replay, const std::string& board) {
  const auto dir = workDir_ / fmt::format("worker-{}", slot);
  const auto file = dir / "replay";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(replay.data(), static_cast<std::streamsize>(replay.size()));
    if (!out) throw std::runtime_error("cannot write the replay for its worker");
  }
  int pipeFds[2];
  // Close-on-exec keeps both ends out of children that other threads start meanwhile; a sibling
  // holding the write end would delay this pipe's end of file until it exits too. The dup2 below
  // gives the child a standard output without that flag.
  if (pipe2(pipeFds, O_CLOEXEC) != 0) throw std::system_error(errno, std::generic_category(), "pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  const std::string memory = std::to_string(limits_.memoryBytes);
  const std::string cpu = std::to_string(limits_.cpuSeconds);
  const std::string programText = program_.string();
  const std::string fileText = file.string();
  std::vector<const char*> argv = {programText.c_str(), "verify", "--board", board.c_str(), "--memory-bytes",
                                   memory.c_str(), "--cpu-seconds", cpu.c_str(), fileText.c_str(), nullptr};
  // The replay's data folder goes in the worker's own temporary folder, emptied after each child.
  const std::string tmpdir = "TMPDIR=" + (dir / "tmp").string();
  std::vector<const char*> envp = {tmpdir.c_str(), "LANEHOP_SERVICES=local", nullptr};
  // A sanitizer build's children take the same settings as the server.
  std::vector<std::string> passed;
  for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"}) {
    if (const char* value = std::getenv(name)) passed.push_back(std::string(name) + "=" + value);
  }
  // Pointers are taken only once `passed` is complete, because a growing vector moves its strings;
  // each goes in before the closing null.
  for (const auto& p : passed) envp.insert(envp.end() - 1, p.c_str());
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, programText.c_str(), &actions, nullptr, const_cast<char* const*>(argv.data()),
                                  const_cast<char* const*>(envp.data()));
  posix_spawn_file_actions_destroy(&actions);
  // While the parent held a write end, the read below would never see end of file.
  close(pipeFds[1]);
  if (spawned != 0) {
    close(pipeFds[0]);
    throw std::system_error(spawned, std::generic_category(), "cannot start a verification worker");
  }

  std::string output;
  bool timedOut = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limits_.wallSeconds);
  char buffer[4096];
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) {
      timedOut = true;
      break;
    }
    pollfd p{pipeFds[0], POLLIN, 0};
    const int ready = poll(&p, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) continue;
    const ssize_t got = read(pipeFds[0], buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    // Past the cap the bytes are still read but dropped, so a talkative child does not block on a
    // full pipe.
    if (output.size() < kMaxVerdictBytes) output.append(buffer, static_cast<std::size_t>(got));
  }
  close(pipeFds[0]);
  if (timedOut) kill(pid, SIGKILL);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // Done only after the child is reaped, so it can no longer write into the folder that the slot's
  // next holder will use.
  RemoveContents(dir / "tmp");
  std::error_code ec;
  std::filesystem::remove(file, ec);

  ReplayVerdict refused;
  if (timedOut || (WIFSIGNALED(status) && (WTERMSIG(status) == SIGXCPU || WTERMSIG(status) == SIGKILL))) {
    refused.reason = fmt::format("the replay ran past its time limit ({} s of CPU, {} s in all)", limits_.cpuSeconds,
                                 limits_.wallSeconds);
    return refused;
  }
  // A verdict counts only with exit code 0, so a child that printed one and then crashed is still
  // refused.
  if (auto v = ReplayVerdict::FromJson(output); v && WIFEXITED(status) && WEXITSTATUS(status) == 0) return *v;
  refused.reason = fmt::format("the replay could not be played within its limits ({} MiB of memory)",
                               limits_.memoryBytes >> 20);
  return refused;
}

int RunVerifyChild(const std::string& file, const std::string& board, std::uint64_t memoryBytes, int cpuSeconds) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);  // a worker never outlives its server
  if (kAddressLimitWorks) {
    const rlimit memory{memoryBytes, memoryBytes};
    setrlimit(RLIMIT_AS, &memory);
  }
  // With 30 s, SIGXCPU arrives at 30 s of CPU and the kernel's SIGKILL at 31 s; the parent reports
  // either one as the time limit.
  const rlimit cpu{static_cast<rlim_t>(cpuSeconds), static_cast<rlim_t>(cpuSeconds) + 1};
  setrlimit(RLIMIT_CPU, &cpu);
  const rlimit noCore{0, 0};
  setrlimit(RLIMIT_CORE, &noCore);
  ReplayVerdict verdict;
  try {
    verdict = CheckReplay(file, board);
  } catch (const std::bad_alloc&) {
    verdict.reason = "the replay needs more memory than a replay may take";
  } catch (const std::exception& e) {
    verdict.reason = std::string("the replay could not be played: ") + e.what();
  }
  std::printf("%s\n", verdict.ToJson().c_str());
  std::fflush(stdout);
  // Zero even for a refusal, since the parent takes the reason only from a child that exited with
  // 0.
  return 0;
}

}  // namespace server
