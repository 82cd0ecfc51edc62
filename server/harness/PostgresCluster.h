#pragma once
// A private PostgreSQL for a test: a primary and a streaming replica made
// from it, each in a temporary folder, listening on a free port of
// 127.0.0.1 only, stopped and removed at the end. As root, the database runs
// as the unprivileged `postgres` user. Each postmaster is the test's own
// child (ChildProcess.h): a test that dies takes its databases with it.
#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <string>

namespace testing_pg {

class PostgresCluster {
 public:
  // Nothing, with `error`, when PostgreSQL cannot be started here. Without a
  // replica, Replica() names the primary.
  static std::unique_ptr<PostgresCluster> Start(std::string& error, bool withReplica = true);
  ~PostgresCluster();

  std::string Primary(const std::string& database = "postgres") const { return Conninfo(primary_.port, database); }
  std::string Replica(const std::string& database = "postgres") const {
    return Conninfo(replica_.pid > 0 ? replica_.port : primary_.port, database);
  }
  // Stops the primary (fast) and starts it again on the same port.
  bool RestartPrimary();
  // Waits until the replica has replayed everything the primary had committed.
  bool WaitForReplica(double seconds = 20.0) const;
  const std::filesystem::path& Folder() const { return folder_; }
  pid_t PrimaryPid() const { return primary_.pid; }
  pid_t ReplicaPid() const { return replica_.pid; }

 private:
  struct Node {
    std::filesystem::path data;
    int port = 0;
    pid_t pid = -1;
  };
  PostgresCluster() = default;
  static std::string Conninfo(int port, const std::string& database);
  bool Run(Node& node);   // starts its postmaster and waits until it takes connections
  void Stop(Node& node);  // a fast shutdown

  std::filesystem::path folder_;
  Node primary_;
  Node replica_;
};

// A free TCP port of 127.0.0.1, as the kernel hands them out.
int FreePort();

}  // namespace testing_pg
