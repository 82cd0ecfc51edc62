/*
 * Runs the real server binary as a test's child, in a folder of its own for its port file, log and
 * work files. Start asks for port 0 and polls the port file until a number can be read, giving up
 * after 30 seconds or when the child ends. The destructor stops the server before it removes the
 * folder.
 */
#include "server/harness/ServerProcess.h"

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "server/harness/ChildProcess.h"

namespace testing_pg {

std::unique_ptr<ServerProcess> ServerProcess::Start(const std::string& primary, const std::string& replica,
                                                    const std::vector<std::string>& extra) {
  auto s = std::unique_ptr<ServerProcess>(new ServerProcess);
  s->folder_ = MakeOwnedFolder("lanehop-srv");
  if (s->folder_.empty()) return nullptr;
  const auto portFile = s->folder_ / "port";
  std::vector<std::string> argv = {LANEHOP_SERVER_BINARY, "serve", "--db", primary, "--read-db", replica,
                                   "--port", "0", "--port-file", portFile.string(), "--work-dir",
                                   (s->folder_ / "work").string()};
  argv.insert(argv.end(), extra.begin(), extra.end());
  s->pid_ = StartChild({argv, (s->folder_ / "server.log").string()});
  if (s->pid_ < 0) return nullptr;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < until) {
    if (std::ifstream in(portFile); in >> s->port_) return s;
    if (WaitChild(s->pid_, 0.0) >= 0) {
      // WaitChild has reaped the child, so the pid is forgotten before the destructor could signal
      // that number.
      s->pid_ = -1;
      return nullptr;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return nullptr;
}

void ServerProcess::Kill9() {
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  // Reaping here means the server is gone when Kill9 returns, and the -1 below makes the
  // destructor's StopChild do nothing.
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

ServerProcess::~ServerProcess() {
  StopChild(pid_, SIGTERM, 20.0);
  std::error_code ec;
  std::filesystem::remove_all(folder_, ec);
}

}  // namespace testing_pg
