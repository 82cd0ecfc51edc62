/*
 * Builds a throwaway PostgreSQL in one owned folder. Start runs initdb, adds settings, starts the
 * primary, then clones it with pg_basebackup and starts the clone as a streaming replica; the
 * order matters, since the clone is taken from a running primary. Run and Stop handle one node's
 * postmaster, and a node's `pid` above 0 is what marks it as running for the other methods. If a
 * step fails, the unfinished cluster's destructor stops and removes what was made.
 */
#include "server/harness/PostgresCluster.h"

#include <fmt/format.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <pqxx/pqxx>
#include <thread>
#include <vector>

#include "server/harness/ChildProcess.h"

namespace testing_pg {

namespace {

constexpr double kStartSeconds = 30.0;
constexpr double kStopSeconds = 30.0;

std::string Bin(const char* program) { return std::string(LANEHOP_PG_BIN) + "/" + program; }

int RunAsDatabaseUser(std::vector<std::string> argv, const std::filesystem::path& log) {
  const pid_t pid = StartChild({std::move(argv), log.string(), true});
  return pid < 0 ? -1 : WaitChild(pid, 120.0);
}

}  // namespace

// Binding to port 0 makes the kernel pick a number, which getsockname reads back; 0 means failure.
// The socket is closed so that the database can bind the number itself.
int FreePort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof addr;
  int port = 0;
  if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &size) == 0) {
    port = ntohs(addr.sin_port);
  }
  close(fd);
  return port;
}

std::string PostgresCluster::Conninfo(int port, const std::string& database) {
  return fmt::format("host=127.0.0.1 port={} dbname={} user=postgres connect_timeout=5", port, database);
}

bool PostgresCluster::Run(Node& node) {
  // SIGQUIT when the test goes: an immediate shutdown, the backends with it.
  node.pid = StartChild({{Bin("postgres"), "-D", node.data.string(), "-p", std::to_string(node.port), "-k",
                          folder_.string(), "-c", "listen_addresses=127.0.0.1"},
                         node.data.string() + ".log",
                         true,
                         SIGQUIT});
  if (node.pid < 0) return false;
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(kStartSeconds);
  while (std::chrono::steady_clock::now() < until) {
    try {
      // A full connection is the test, because a postmaster still starting up refuses sessions and
      // makes this throw.
      pqxx::connection probe(Conninfo(node.port, "postgres"));
      return true;
    } catch (const std::exception&) {
    }
    if (WaitChild(node.pid, 0.0) >= 0) break;  // it ended: see its log
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  Stop(node);
  return false;
}

void PostgresCluster::Stop(Node& node) {
  StopChild(node.pid, SIGINT, kStopSeconds);
  // With -1 a second Stop does nothing, and Replica() falls back to the primary.
  node.pid = -1;
}

std::unique_ptr<PostgresCluster> PostgresCluster::Start(std::string& error, bool withReplica) {
  std::unique_ptr<PostgresCluster> c(new PostgresCluster);
  c->folder_ = MakeOwnedFolder("lanehop-pg");
  if (c->folder_.empty()) {
    error = "cannot make a temporary folder";
    return nullptr;
  }
  if (geteuid() == 0) {
    const passwd* pg = getpwnam("postgres");
    // mkdtemp makes the folder for its creator alone, so without the chown the postgres user could
    // not enter it.
    if (!pg || chown(c->folder_.c_str(), pg->pw_uid, pg->pw_gid) != 0) {
      error = "running as root, the database needs the user postgres";
      return nullptr;
    }
  }
  c->primary_.data = c->folder_ / "primary";
  c->replica_.data = c->folder_ / "replica";
  if (RunAsDatabaseUser({Bin("initdb"), "-D", c->primary_.data.string(), "-U", "postgres", "--auth=trust", "--no-sync",
                         "-E", "UTF8"},
                        c->folder_ / "initdb.log") != 0) {
    error = "initdb failed (see " + (c->folder_ / "initdb.log").string() + ")";
    return nullptr;
  }
  {
    // A test database: durable across a restart of the server, not across a crash of the machine.
    std::ofstream conf(c->primary_.data / "postgresql.conf", std::ios::app);
    // Appended lines win, as PostgreSQL takes the last value of a repeated setting. They must be
    // in place before the first start, and the clone copies them, so both nodes agree on
    // max_connections; streaming needs this wal_level.
    conf << "fsync = off\nfull_page_writes = off\nmax_connections = 200\nwal_level = replica\n";
  }
  c->primary_.port = FreePort();
  c->replica_.port = FreePort();
  if (!c->Run(c->primary_)) {
    error = "the primary did not start (see its log in " + c->folder_.string() + ")";
    return nullptr;
  }
  // The replica's pid is still -1 here, so WaitForReplica returns true at once.
  if (!withReplica) return c;
  // -R writes the standby settings with the primary's port, so the replica can reconnect after
  // RestartPrimary, which keeps that port.
  if (RunAsDatabaseUser({Bin("pg_basebackup"), "-h", "127.0.0.1", "-p", std::to_string(c->primary_.port), "-U",
                         "postgres", "-D", c->replica_.data.string(), "-R", "-X", "stream", "--no-sync"},
                        c->folder_ / "basebackup.log") != 0) {
    error = "pg_basebackup failed";
    return nullptr;
  }
  if (!c->Run(c->replica_)) {
    error = "the replica did not start";
    return nullptr;
  }
  return c;
}

PostgresCluster::~PostgresCluster() {
  // The replica goes first, so the primary's shutdown has no standby to wait for.
  Stop(replica_);
  Stop(primary_);
  std::error_code ec;
  if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
}

bool PostgresCluster::RestartPrimary() {
  Stop(primary_);
  return Run(primary_);
}

bool PostgresCluster::WaitForReplica(double seconds) const {
  if (replica_.pid <= 0) return true;
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  try {
    pqxx::connection p(Primary());
    pqxx::connection r(Replica());
    // Read once, so later writes do not prolong the wait. The comparison below is made as pg_lsn:
    // 0/10000000 lies past 0/9000000, though as text it would sort before it.
    const std::string lsn = pqxx::nontransaction(p).exec("SELECT pg_current_wal_lsn()::text")[0][0].as<std::string>();
    while (std::chrono::steady_clock::now() < until) {
      pqxx::nontransaction t(r);
      if (t.exec_params("SELECT pg_last_wal_replay_lsn() >= $1::pg_lsn", lsn)[0][0].as<bool>()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  } catch (const std::exception&) {
  }
  return false;
}

}  // namespace testing_pg
