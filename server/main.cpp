// lanehop-server: the game's online services over HTTP (TLS when given a
// certificate and key), on PostgreSQL. Servers keep no state of their own:
// any number of them may serve the same database.
//
//   lanehop-server serve --db CONNINFO [--read-db CONNINFO] [--port N] ...
//   lanehop-server verify --board ID FILE   (a verification worker; the server starts these)
#include <CLI/CLI.hpp>
#include <fmt/format.h>
#include <httplib.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "app/ReplayLimits.h"
#include "server/Api.h"
#include "server/Database.h"
#include "server/Verifier.h"

namespace {

// Reads the command line and runs the program in one of two modes. For serve, the parsed
// ServeOptions go to Serve, which fills in the defaults left open, sets up the schema, builds the
// pools, store, verifier and HTTP server in order of dependence, binds the port and then blocks
// until the server is stopped. For verify, RunVerifyChild plays one replay and its result becomes
// the exit code. The verifier is given the path of this same executable, so one binary covers both
// modes.
struct ServeOptions {
  std::string db;
  std::string readDb;
  std::string listen = "127.0.0.1";
  int port = 8787;
  std::string portFile;
  std::string cert;
  std::string key;
  // hardware_concurrency may return 0 when the count is unknown, so at least one worker is kept.
  int workers = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  // A negative value here and in the next two fields means not given, and Serve derives it; an
  // explicit 0 stays 0.
  int waiting = -1;
  int threads = -1;
  int connections = -1;
  std::string workDir;
  server::ApiLimits limits;
  server::VerifierLimits verify;
  std::uint64_t verifyMemoryMb = 1024;
};

// An asked folder is made with its parents if missing, and may already exist. Otherwise mkdtemp
// writes a unique name into pattern itself and makes that folder, so two servers do not share one
// by default.
std::string MakeWorkDir(const std::string& asked) {
  if (!asked.empty()) {
    std::filesystem::create_directories(asked);
    return asked;
  }
  std::string pattern = (std::filesystem::temp_directory_path() / "lanehop-server-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make the server's work folder");
  return pattern;
}

int Serve(ServeOptions o) {
  if (o.readDb.empty()) o.readDb = o.db;
  // The order matters, as each default builds on the one before: 4 workers give 16 waiting, 28
  // threads and 28 connections, while 8 give 32, 48 and the cap of 32.
  if (o.waiting < 0) o.waiting = 4 * o.workers;
  if (o.threads < 0) o.threads = o.workers + o.waiting + 8;
  if (o.connections < 0) o.connections = std::min(o.threads, 32);
  o.verify.memoryBytes = o.verifyMemoryMb << 20;
  if (o.cert.empty() != o.key.empty()) {
    std::fprintf(stderr, "lanehop-server: TLS needs both --cert and --key\n");
    return 2;
  }
  // Block the stop signals in every thread; one thread waits for them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  // A new thread inherits its creator's mask, so this must come before anything that can start
  // one; a thread left unblocked could take SIGTERM and end the process at once.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  // Writing to a connection that the client has closed then returns an error instead of killing
  // the process.
  signal(SIGPIPE, SIG_IGN);

  try {
    server::ApplySchema(o.db);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "lanehop-server: cannot set up the database: %s\n", e.what());
    return 1;
  }
  // These objects are declared before http and so are destroyed after it, which keeps them alive
  // for as long as the server and its routes exist.
  server::ConnectionPool primary(o.db, o.connections);
  server::ConnectionPool replica(o.readDb, o.connections);
  server::Store store(primary, replica);
  server::Verifier verifier(std::filesystem::read_symlink("/proc/self/exe"), MakeWorkDir(o.workDir), o.workers,
                            o.waiting, o.verify);
  server::RateLimiter addresses(o.limits.requestsPerAddressMinute);

  std::unique_ptr<httplib::Server> http;
  if (o.cert.empty()) {
    http = std::make_unique<httplib::Server>();
  } else {
    auto tls = std::make_unique<httplib::SSLServer>(o.cert.c_str(), o.key.c_str());
    if (!tls->is_valid()) {
      std::fprintf(stderr, "lanehop-server: cannot use the certificate %s with the key %s\n", o.cert.c_str(),
                   o.key.c_str());
      return 2;
    }
    http = std::move(tls);
  }
  const int threads = o.threads;
  http->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
  http->set_read_timeout(10, 0);
  http->set_write_timeout(10, 0);
  server::AddRoutes(*http, store, verifier, o.limits, addresses);

  // Binding is separate from listening so that the real port, which the system picks for --port 0,
  // is known and can be published before the blocking call.
  int port = o.port;
  if (port == 0) {
    port = http->bind_to_any_port(o.listen);
  } else if (!http->bind_to_port(o.listen, port)) {
    port = -1;
  }
  if (port < 0) {
    std::fprintf(stderr, "lanehop-server: cannot listen on %s:%d\n", o.listen.c_str(), o.port);
    return 1;
  }
  if (!o.portFile.empty()) {
    // The rename puts the finished file in place in one step, so a process waiting for it does not
    // read an empty or half-written port.
    const std::string tmp = o.portFile + ".tmp";
    std::ofstream(tmp) << port << "\n";
    std::filesystem::rename(tmp, o.portFile);
  }
  std::printf("lanehop-server listening on %s://%s:%d with %d verification workers\n",
              o.cert.empty() ? "http" : "https", o.listen.c_str(), port, o.workers);
  // stdout is fully buffered when it is a pipe, so without the flush a parent process might not
  // see the line while the server runs.
  std::fflush(stdout);

  // sigwait receives the signal in an ordinary thread, where calling stop is allowed, unlike in a
  // signal handler. stop makes listen_after_bind return below.
  std::thread stopper([&] {
    int signal = 0;
    sigwait(&stopSignals, &signal);
    http->stop();
  });
  http->listen_after_bind();
  if (stopper.joinable()) {
    pthread_kill(stopper.native_handle(), SIGTERM);  // ends the wait if the server stopped by itself
    stopper.join();
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"lanehop-server: the online game services of lanehop"};
  cli.require_subcommand(1);
  ServeOptions o;
  auto* serve = cli.add_subcommand("serve", "Serve the HTTP interface");
  serve->add_option("--db", o.db, "PostgreSQL connection string of the primary")->required();
  serve->add_option("--read-db", o.readDb, "connection string of a replica for the board's reads (default: --db)");
  serve->add_option("--listen", o.listen, "address to listen on")->capture_default_str();
  serve->add_option("--port", o.port, "port (0: any free one)")->capture_default_str();
  serve->add_option("--port-file", o.portFile, "write the port here once listening");
  serve->add_option("--cert", o.cert, "TLS certificate (PEM); with --key, serves HTTPS");
  serve->add_option("--key", o.key, "TLS private key (PEM)");
  serve->add_option("--workers", o.workers, "replays verified at once")->capture_default_str()->check(CLI::Range(1, 256));
  serve->add_option("--waiting", o.waiting, "submissions that may wait for a worker (default 4 per worker)");
  serve->add_option("--threads", o.threads, "HTTP threads");
  serve->add_option("--connections", o.connections, "database connections per pool");
  serve->add_option("--work-dir", o.workDir, "folder for the workers' files (default: a new temporary one)");
  serve->add_option("--replay-bytes", o.limits.replayBytes, "largest replay taken")
      ->capture_default_str()
      ->check(CLI::Range(std::uint64_t{1}, app::ReplayLimits::kMaxFileBytes));
  serve->add_option("--submissions-per-minute", o.limits.submissionsPerPlayerMinute, "per player")->capture_default_str();
  serve->add_option("--requests-per-minute", o.limits.requestsPerAddressMinute, "per address")->capture_default_str();
  serve->add_option("--players-per-minute", o.limits.playersPerAddressMinute, "new players per address")
      ->capture_default_str();
  serve->add_option("--trusted-proxy", o.limits.trustedProxies,
                    "a load balancer's address, whose X-Forwarded-For names the client (repeatable)");
  serve->add_option("--verify-memory-mb", o.verifyMemoryMb, "a worker's memory")->capture_default_str();
  serve->add_option("--verify-cpu-seconds", o.verify.cpuSeconds, "a worker's CPU time")->capture_default_str();
  serve->add_option("--verify-wall-seconds", o.verify.wallSeconds, "a worker's time in all")->capture_default_str();

  std::string board;
  std::string file;
  std::uint64_t memoryBytes = 1024ull << 20;
  int cpuSeconds = 30;
  auto* verify = cli.add_subcommand("verify", "Play one replay and print its verdict (a worker of the server)");
  verify->add_option("--board", board)->required();
  verify->add_option("--memory-bytes", memoryBytes);
  verify->add_option("--cpu-seconds", cpuSeconds);
  verify->add_option("file", file)->required();
  // The macro returns from main on a parse error or --help, so nothing below runs then.
  CLI11_PARSE(cli, argc, argv);

  if (verify->parsed()) return server::RunVerifyChild(file, board, memoryBytes, cpuSeconds);
  return Serve(std::move(o));
}
