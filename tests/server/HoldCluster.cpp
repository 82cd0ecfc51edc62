// A test's stand-in that is killed with its databases and server running:
// starts a PostgreSQL primary and replica and a lanehop-server, writes their
// process ids to the file it is given, and waits to be killed.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "server/harness/PostgresCluster.h"
#include "server/harness/ServerProcess.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s PIDS-FILE\n", argv[0]);
    return 2;
  }
  std::string error;
  auto cluster = testing_pg::PostgresCluster::Start(error);
  if (!cluster) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  auto server = testing_pg::ServerProcess::Start(cluster->Primary(), cluster->Replica(), {"--workers", "1"});
  if (!server) return 1;
  const std::string file = argv[1];
  std::ofstream(file + ".tmp") << cluster->PrimaryPid() << " " << cluster->ReplicaPid() << " " << server->Pid() << " "
                               << cluster->Folder().string() << "\n";
  std::filesystem::rename(file + ".tmp", file);
  for (int i = 0; i < 600; ++i) sleep(1);  // ends by itself if nobody kills it
  return 0;
}
