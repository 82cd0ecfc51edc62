/*
 * Runs the server binary as a child process for a test, with a temporary folder for its port file,
 * log and work files. Start hands the object over once a port number can be read from the port
 * file. The methods share pid_: above zero it means a child still to be reaped, and Start and
 * Kill9 set it to -1 once they have reaped it. The destructor stops a remaining child before it
 * deletes the folder.
 */
#include "tests/server/ServerProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "tests/server/PostgresCluster.h"

extern char** environ;

namespace testing_pg {

std::unique_ptr<ServerProcess> ServerProcess::Start(const std::string& primary, const std::string& replica,
                                                    const std::vector<std::string>& extra) {
  auto s = std::unique_ptr<ServerProcess>(new ServerProcess);
  std::string pattern = (std::filesystem::temp_directory_path() / "lanehop-srv-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return nullptr;
  s->folder_ = pattern;
  const auto portFile = s->folder_ / "port";
  std::vector<std::string> argv = {LANEHOP_SERVER_BINARY, "serve", "--db", primary, "--read-db", replica,
                                   "--port", "0", "--port-file", portFile.string(), "--work-dir",
                                   (s->folder_ / "work").string()};
  argv.insert(argv.end(), extra.begin(), extra.end());
  std::vector<char*> args;
  // These pointers lead into argv's own strings, so argv must not change before the spawn.
  for (auto& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const std::string log = (s->folder_ / "server.log").string();
  // Both streams open the log separately; O_APPEND keeps one from overwriting the other.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  const int spawned = posix_spawn(&s->pid_, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return nullptr;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < until) {
    if (std::ifstream in(portFile); in >> s->port_) return s;
    int status = 0;
    if (waitpid(s->pid_, &status, WNOHANG) == s->pid_) {
      // The child is already reaped, so the destructor must not signal a pid the system may reuse.
      s->pid_ = -1;
      return nullptr;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // Dropping s runs the destructor, which stops the child that gave no port in time.
  return nullptr;
}

void ServerProcess::Kill9() {
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

ServerProcess::~ServerProcess() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int status = 0;
    // Zero means still running; after 20 seconds SIGKILL ends the wait.
    while (waitpid(pid_, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > until) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  // With an error code, a failed removal does not throw out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(folder_, ec);
}

}  // namespace testing_pg
