#pragma once
// A lanehop-server process for a test, on a free port of 127.0.0.1.
#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace testing_pg {

class ServerProcess {
 public:
  // Starts `lanehop-server serve` with these databases and extra arguments; nothing if it did not come up.
  static std::unique_ptr<ServerProcess> Start(const std::string& primary, const std::string& replica,
                                              const std::vector<std::string>& extra = {});
  ~ServerProcess();  // SIGTERM, then waits

  int Port() const { return port_; }
  pid_t Pid() const { return pid_; }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  void Kill9();  // as a crash would

 private:
  pid_t pid_ = -1;
  int port_ = 0;
  std::filesystem::path folder_;
};

}  // namespace testing_pg
