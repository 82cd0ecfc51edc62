/*
 * Runs a throwaway PostgreSQL primary and a streaming replica of it on loopback ports, with their
 * data and logs in one temporary folder. Start goes in a fixed order, as each step needs the one
 * before: folder, initdb, settings, primary, base backup, replica. The server programs are run
 * through RunProgram, which waits for them and reports their exit code. Two flags record which
 * servers came up, and the destructor uses them to stop just those before it deletes the folder,
 * also when Start gives up halfway.
 */
#include "tests/server/PostgresCluster.h"

#include <fmt/format.h>
#include <netinet/in.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <pqxx/pqxx>
#include <thread>
#include <vector>

// POSIX leaves this declaration to the program; RunProgram passes it on so that children inherit
// the environment.
extern char** environ;

namespace testing_pg {

namespace {

std::string Bin(const char* program) { return std::string(LANEHOP_PG_BIN) + "/" + program; }

// As root, PostgreSQL refuses to run: its programs run as `postgres`.
std::vector<std::string> AsDatabaseUser(std::vector<std::string> argv) {
  if (geteuid() != 0) return argv;
  // "initdb -D x" becomes "runuser -u postgres -- initdb -D x"; the "--" keeps runuser from
  // reading -D as an option of its own.
  argv.insert(argv.begin(), {"/usr/sbin/runuser", "-u", "postgres", "--"});
  return argv;
}

}  // namespace

// Binding to port 0, which the zeroed address holds, makes the kernel pick a free port, and
// getsockname tells which. Returns 0 if either call fails.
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

// Returns the program's exit code, or -1 if it could not be spawned or was ended by a signal.
// posix_spawn does not search PATH, so argv[0] must be a path. An empty outputFile discards the
// output.
int RunProgram(const std::vector<std::string>& argv, const std::string& outputFile) {
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const std::string out = outputFile.empty() ? "/dev/null" : outputFile;
  // Both streams open the same file separately; with O_APPEND each write lands at the end instead
  // of over the other stream's text.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string PostgresCluster::Conninfo(int port, const std::string& database) {
  return fmt::format("host=127.0.0.1 port={} dbname={} user=postgres connect_timeout=5", port, database);
}

bool PostgresCluster::PgCtl(const std::filesystem::path& data, int port, const std::string& action) {
  // With -w pg_ctl returns once the action is complete, or fails after 30 seconds, so an exit code
  // of 0 means the server is really up or down.
  std::vector<std::string> argv = {Bin("pg_ctl"), "-D", data.string(), "-w", "-t", "30"};
  if (action == "start" || action == "restart") {
    // The log sits beside the data folder, as primary.log next to primary. The port is given on
    // the command line, so both servers can share the same copied configuration.
    argv.insert(argv.end(), {"-l", (data.parent_path() / (data.filename().string() + ".log")).string(), "-o",
                             fmt::format("-p {} -k {} -c listen_addresses=127.0.0.1", port, folder_.string())});
  }
  argv.push_back(action);
  // Fast mode ends open sessions instead of waiting for the clients to leave.
  if (action == "stop" || action == "restart") argv.insert(argv.end(), {"-m", "fast"});
  return RunProgram(AsDatabaseUser(argv), (folder_ / "pg_ctl.log").string()) == 0;
}

std::unique_ptr<PostgresCluster> PostgresCluster::Start(std::string& error) {
  std::unique_ptr<PostgresCluster> c(new PostgresCluster);
  std::string pattern = (std::filesystem::temp_directory_path() / "lanehop-pg-XXXXXX").string();
  // mkdtemp replaces the X's in place, so from here on pattern holds the real folder name.
  if (!mkdtemp(pattern.data())) {
    error = "cannot make a temporary folder";
    return nullptr;
  }
  c->folder_ = pattern;
  if (geteuid() == 0) {
    const passwd* pg = getpwnam("postgres");
    // mkdtemp gives access to the owner alone, so the folder must belong to postgres before
    // programs running as that user can write in it.
    if (!pg || chown(pattern.c_str(), pg->pw_uid, pg->pw_gid) != 0) {
      error = "running as root, the database needs the user postgres";
      return nullptr;
    }
  }
  const auto primary = c->folder_ / "primary";
  const auto replica = c->folder_ / "replica";
  if (RunProgram(AsDatabaseUser({Bin("initdb"), "-D", primary.string(), "-U", "postgres", "--auth=trust",
                                 "--no-sync", "-E", "UTF8"}),
                 (c->folder_ / "initdb.log").string()) != 0) {
    error = "initdb failed (see " + (c->folder_ / "initdb.log").string() + ")";
    return nullptr;
  }
  {
    // A test database: durable across a restart of the server, not across a crash of the machine.
    std::ofstream conf(primary / "postgresql.conf", std::ios::app);
    // Appended after initdb's own settings, since the last value of a setting wins. The base
    // backup copies this file, so the replica runs with the same values.
    conf << "fsync = off\nfull_page_writes = off\nmax_connections = 200\nwal_level = replica\n";
  }
  c->primaryPort_ = FreePort();
  c->replicaPort_ = FreePort();
  if (!(c->primaryUp_ = c->PgCtl(primary, c->primaryPort_, "start"))) {
    error = "the primary did not start (see its log in " + c->folder_.string() + ")";
    return nullptr;
  }
  // -R marks the copy as a standby and stores how to reach the primary; -X stream fetches the log
  // written during the copy, without which it might not be consistent.
  if (RunProgram(AsDatabaseUser({Bin("pg_basebackup"), "-h", "127.0.0.1", "-p", std::to_string(c->primaryPort_), "-U",
                                 "postgres", "-D", replica.string(), "-R", "-X", "stream", "--no-sync"}),
                 (c->folder_ / "basebackup.log").string()) != 0) {
    error = "pg_basebackup failed";
    return nullptr;
  }
  if (!(c->replicaUp_ = c->PgCtl(replica, c->replicaPort_, "start"))) {
    error = "the replica did not start";
    return nullptr;
  }
  return c;
}

PostgresCluster::~PostgresCluster() {
  if (replicaUp_) PgCtl(folder_ / "replica", replicaPort_, "stop");
  if (primaryUp_) PgCtl(folder_ / "primary", primaryPort_, "stop");
  // The error code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
}

bool PostgresCluster::RestartPrimary() { return PgCtl(folder_ / "primary", primaryPort_, "restart"); }

// Reads the primary's log position once and polls until the replica has replayed that far, so it
// covers what was committed before the call, not later writes. Returns false on timeout and on any
// database error.
bool PostgresCluster::WaitForReplica(double seconds) const {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  try {
    pqxx::connection p(Primary());
    pqxx::connection r(Replica());
    const std::string lsn = pqxx::nontransaction(p).exec("SELECT pg_current_wal_lsn()::text")[0][0].as<std::string>();
    while (std::chrono::steady_clock::now() < until) {
      pqxx::nontransaction t(r);
      // Compared as pg_lsn, because text would order "0/9000000" after "0/10000000". The
      // transaction object lives for one pass, as a connection allows one at a time.
      if (t.exec_params("SELECT pg_last_wal_replay_lsn() >= $1::pg_lsn", lsn)[0][0].as<bool>()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  } catch (const std::exception&) {
  }
  return false;
}

}  // namespace testing_pg
