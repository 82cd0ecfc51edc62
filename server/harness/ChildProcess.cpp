/*
 * Starts, waits for and stops the programs a test needs, and clears away what killed tests left
 * behind. StartChild forks a child into its own process group, and its caller then reaps the pid
 * through WaitChild or StopChild. MakeOwnedFolder writes this process's id into the folder it
 * makes; on a later call RemoveIfStale reads that id to tell an abandoned folder from one in use.
 */
#include "server/harness/ChildProcess.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace testing_pg {

pid_t StartChild(const ChildOptions& o) {
  // Everything the child needs is made before the fork: after it, only system calls.
  std::vector<char*> args;
  for (const auto& a : o.argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const std::string out = o.output.empty() ? "/dev/null" : o.output;
  uid_t uid = 0;
  gid_t gid = 0;
  const bool switchUser = o.asDatabaseUser && geteuid() == 0;
  if (switchUser) {
    const passwd* pg = getpwnam("postgres");
    if (!pg) return -1;
    uid = pg->pw_uid;
    gid = pg->pw_gid;
  }
  const pid_t starter = getpid();
  const pid_t pid = fork();
  if (pid != 0) return pid;
  setpgid(0, 0);
  // Ignored signals and the blocked mask both pass through exec, so the new program would inherit
  // the test's settings without these resets.
  for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE}) signal(s, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  // Groups go first and the user last: once setuid has given up root, the other two calls would
  // fail.
  if (switchUser && (setgroups(1, &gid) != 0 || setgid(gid) != 0 || setuid(uid) != 0)) _exit(126);
  // After the change of user, which clears it; and the starter may be gone already.
  prctl(PR_SET_PDEATHSIG, o.deathSignal);
  if (getppid() != starter) _exit(125);
  // Opened after the change of user, so a database log must lie where that user can write.
  const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  const int null = open("/dev/null", O_RDONLY);
  if (fd < 0 || null < 0) _exit(124);
  dup2(null, STDIN_FILENO);
  dup2(fd, STDOUT_FILENO);
  dup2(fd, STDERR_FILENO);
  execv(args[0], args.data());
  _exit(127);
}

// Polls every 5 ms and looks at the child before the clock, so 0.0 seconds still asks once. A
// child killed by SIGKILL (9) gives 137, and a result of 0 or more means it has been reaped.
int WaitChild(pid_t pid, double seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    int status = 0;
    const pid_t got = waitpid(pid, &status, WNOHANG);
    if (got == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (got < 0 && errno != EINTR) return -1;
    if (std::chrono::steady_clock::now() > until) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

void StopChild(pid_t pid, int signal, double seconds) {
  if (pid <= 0) return;
  kill(pid, signal);
  if (WaitChild(pid, seconds) >= 0) return;
  kill(-pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

int RunProgram(const std::vector<std::string>& argv, const std::string& outputFile) {
  const pid_t pid = StartChild({argv, outputFile});
  if (pid < 0) return -1;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // Death by a signal gives -1 here, not 128 + the signal as in WaitChild.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

namespace {

// Signal 0 only tests for existence; EPERM means the process is there but belongs to another user.
bool Alive(pid_t pid) { return pid > 0 && (kill(pid, 0) == 0 || errno == EPERM); }

pid_t PidIn(const std::filesystem::path& file) {
  pid_t pid = 0;
  std::ifstream in(file);
  return in >> pid ? pid : 0;
}

std::string CommandOf(pid_t pid) {
  std::string name;
  std::ifstream(std::filesystem::path("/proc") / std::to_string(pid) / "comm") >> name;
  return name;
}

void RemoveIfStale(const std::filesystem::path& folder) {
  // A folder with no owner yet may be one another test is making this moment.
  const pid_t owner = PidIn(folder / "owner");
  if (owner == 0 || Alive(owner)) return;
  std::error_code ec;
  struct stat own {};
  stat(folder.c_str(), &own);
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const pid_t postmaster = PidIn(entry.path() / "postmaster.pid");
    // The pid may have passed to another program since the file was written, so the name is
    // checked before the signal.
    if (Alive(postmaster) && CommandOf(postmaster) == "postgres") {
      kill(postmaster, SIGQUIT);  // an immediate shutdown: its backends go with it
      for (int i = 0; i < 200 && Alive(postmaster); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // A small filesystem a test mounted there (a tablespace's full disk).
    struct stat inside {};
    // A different device number marks a mount point, detached first so that remove_all does not
    // descend into it.
    if (stat(entry.path().c_str(), &inside) == 0 && inside.st_dev != own.st_dev) {
      umount2(entry.path().c_str(), MNT_DETACH);
    }
  }
  std::filesystem::remove_all(folder, ec);
}

}  // namespace

std::string MakeOwnedFolder(const std::string& prefix) {
  const auto base = std::filesystem::temp_directory_path();
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(base, ec)) {
    const std::string name = entry.path().filename().string();
    // The 7 are the dash and mkdtemp's six characters: `lanehop-pg` has 10, so its folders have
    // 17.
    if (name.size() == prefix.size() + 7 && name.starts_with(prefix + "-") && entry.is_directory(ec)) {
      RemoveIfStale(entry.path());
    }
  }
  std::string pattern = (base / (prefix + "-XXXXXX")).string();
  if (!mkdtemp(pattern.data())) return {};
  std::ofstream(std::filesystem::path(pattern) / "owner") << getpid() << "\n";
  return pattern;
}

}  // namespace testing_pg
