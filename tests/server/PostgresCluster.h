#pragma once
// A private PostgreSQL for a test: a primary and a streaming replica made
// from it, each in a temporary folder, listening on a free port of
// 127.0.0.1 only, stopped and removed at the end. As root, the database runs
// as the unprivileged `postgres` user.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace testing_pg {

class PostgresCluster {
 public:
  // Nothing, with `error`, when PostgreSQL cannot be started here.
  static std::unique_ptr<PostgresCluster> Start(std::string& error);
  ~PostgresCluster();

  std::string Primary(const std::string& database = "postgres") const { return Conninfo(primaryPort_, database); }
  std::string Replica(const std::string& database = "postgres") const { return Conninfo(replicaPort_, database); }
  // Stops the primary (fast) and starts it again on the same port.
  bool RestartPrimary();
  // Waits until the replica has replayed everything the primary had committed.
  bool WaitForReplica(double seconds = 20.0) const;
  const std::filesystem::path& Folder() const { return folder_; }

 private:
  PostgresCluster() = default;
  static std::string Conninfo(int port, const std::string& database);
  bool PgCtl(const std::filesystem::path& data, int port, const std::string& action);

  std::filesystem::path folder_;
  int primaryPort_ = 0;
  int replicaPort_ = 0;
  bool primaryUp_ = false;
  bool replicaUp_ = false;
};

// A free TCP port of 127.0.0.1, as the kernel hands them out.
int FreePort();
// Runs a program with arguments (no shell); its exit code, or -1.
int RunProgram(const std::vector<std::string>& argv, const std::string& outputFile = {});

}  // namespace testing_pg
