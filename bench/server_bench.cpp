// The online services under load, on 127.0.0.1: a PostgreSQL primary and
// its streaming replica, one lanehop-server, and clients that submit the
// replay of a two-player bot match of about a minute, each submission from a
// new player (so each is a match of its own), while readers ask the replica
// for the top ten. Measured: a verification's CPU time, verified submissions
// a second (and per CPU-second the server and its workers used), the time
// from submit to the player's entry on the replica's board, board reads a
// second with their latency, and the server's and its workers' peak memory.
// The load run fails if a match is lost or counted twice.
//
//   LANEHOP_LOAD_SECONDS (60) and LANEHOP_LOAD_WORKERS (2) size the run.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <pqxx/pqxx>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game/results/GPGSIds.h"
#include "server/Secrets.h"
#include "server/harness/ChildProcess.h"
#include "server/harness/PostgresCluster.h"
#include "server/harness/ServerProcess.h"

namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;
const std::string kBoard = GPGSIds::leaderboard_brumble_board;

int EnvInt(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::max(1, std::atoi(v)) : fallback;
}

std::string Slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<std::size_t>(p / 100.0 * static_cast<double>(v.size())))];
}

// What a process and the children it has waited for used of the CPU, in seconds.
double CpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(in, line);
  std::istringstream fields(line.substr(line.rfind(')') + 2));
  std::vector<std::string> f{std::istream_iterator<std::string>(fields), {}};
  if (f.size() < 15) return 0.0;
  const double ticks = static_cast<double>(sysconf(_SC_CLK_TCK));
  // utime, stime, cutime, cstime: fields 14 to 17 of the line, 11 to 14 after the state.
  return (std::stod(f[11]) + std::stod(f[12]) + std::stod(f[13]) + std::stod(f[14])) / ticks;
}

long ResidentKiB(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("VmRSS:")) return std::atol(line.c_str() + 6);
  }
  return 0;
}

long ChildrenResidentKiB(pid_t parent) {
  long sum = 0;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream in(entry.path() / "stat");
    std::string line;
    std::getline(in, line);
    const auto close = line.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 2));
    std::string state;
    pid_t ppid = 0;
    if (rest >> state >> ppid && ppid == parent) sum += ResidentKiB(std::stoi(name));
  }
  return sum;
}

// A primary, its replica, a server, and the replay of one two-player match, made once for the program.
struct Load {
  std::unique_ptr<testing_pg::PostgresCluster> cluster;
  std::unique_ptr<testing_pg::ServerProcess> server;
  std::filesystem::path folder;
  std::string replay;
  double matchSeconds = 0.0;
  int workers = 2;
  std::string error;

  static Load& Get() {
    static Load load;
    return load;
  }

  Load() {
    workers = EnvInt("LANEHOP_LOAD_WORKERS", 2);
    folder = testing_pg::MakeOwnedFolder("lanehop-load");
    // The bot plays a two-player match to its end; the replay is cut at the frame its score was reported.
    const std::string seed = std::to_string(EnvInt("LANEHOP_LOAD_SEED", 3));
    const auto longReplay = folder / "long.replay";
    const auto match = folder / "match.replay";
    auto record = [&](const std::vector<std::string>& length, const std::filesystem::path& file, const char* data) {
      std::vector<std::string> argv = {LANEHOP_BINARY, "--headless", "--scene", "Gameplay-Multi", "--bot", "--seed",
                                       seed, "--record", file.string(), "--data-dir", (folder / data).string()};
      argv.insert(argv.end(), length.begin(), length.end());
      return testing_pg::RunProgram(argv) == 0;
    };
    if (!record({"--seconds", "120"}, longReplay, "d1")) {
      error = "the bot's match could not be recorded";
      return;
    }
    testing_pg::RunProgram({LANEHOP_SERVER_BINARY, "verify", "--board", kBoard, longReplay.string()},
                           (folder / "verdict").string());
    const json verdict = json::parse(Slurp(folder / "verdict"), nullptr, false);
    const std::int64_t frame = verdict.is_object() && verdict.value("ok", false) ? verdict.value("scoreFrame", 0) : 0;
    if (frame <= 0 || !record({"--frames", std::to_string(frame)}, match, "d2")) {
      error = "seed " + seed + ": the bot's match did not end in 120 s; try another LANEHOP_LOAD_SEED";
      return;
    }
    replay = Slurp(match);
    matchSeconds = static_cast<double>(frame) / 60.0;
    cluster = testing_pg::PostgresCluster::Start(error);
    if (!cluster) return;
    server = testing_pg::ServerProcess::Start(
        cluster->Primary(), cluster->Replica(),
        {"--workers", std::to_string(workers), "--submissions-per-minute", "100000", "--requests-per-minute",
         "10000000", "--players-per-minute", "10000000"});
    if (!server) error = "the server did not start";
  }
  ~Load() {
    server.reset();
    cluster.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
};

// One verification as the server runs it: a child process that plays the replay from its first frame.
void BM_VerifyOneMatch(benchmark::State& state) {
  Load& load = Load::Get();
  if (!load.error.empty()) return state.SkipWithError(load.error.c_str());
  const auto file = load.folder / "match.replay";
  double cpu = 0.0;
  for (auto _ : state) {
    rusage before{}, after{};
    getrusage(RUSAGE_CHILDREN, &before);
    if (testing_pg::RunProgram({LANEHOP_SERVER_BINARY, "verify", "--board", kBoard, file.string()}) != 0) {
      return state.SkipWithError("the verification failed");
    }
    getrusage(RUSAGE_CHILDREN, &after);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_usec); };
    cpu += seconds(after.ru_utime) - seconds(before.ru_utime) + seconds(after.ru_stime) - seconds(before.ru_stime);
  }
  state.counters["match_s"] = load.matchSeconds;
  state.counters["replay_KiB"] = static_cast<double>(load.replay.size()) / 1024.0;
  state.counters["cpu_s_per_match"] = cpu / static_cast<double>(state.iterations());
  state.counters["matches_per_cpu_s"] = static_cast<double>(state.iterations()) / cpu;
}
BENCHMARK(BM_VerifyOneMatch)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

json Call(httplib::Client& http, const std::string& path) {
  auto r = http.Get(path);
  return r && r->status == 200 ? json::parse(r->body, nullptr, false) : json();
}

// The minute of load: 2 clients a worker submitting, 2 readers of the replica's top ten.
void BM_SubmissionLoad(benchmark::State& state) {
  Load& load = Load::Get();
  if (!load.error.empty()) return state.SkipWithError(load.error.c_str());
  const double seconds = EnvInt("LANEHOP_LOAD_SECONDS", 60);
  const int clients = 2 * load.workers;
  constexpr int kReaders = 2;
  const pid_t serverPid = load.server->Pid();
  const std::string url = load.server->Url();
  for (auto _ : state) {
    std::mutex mutex;
    std::vector<double> toBoard, reads;
    std::vector<std::pair<std::string, std::int64_t>> accepted;
    std::atomic<int> refused{0};
    std::atomic<bool> sampling{true};
    long serverPeak = 0, workersPeak = 0;
    std::thread sampler([&] {
      while (sampling) {
        serverPeak = std::max(serverPeak, ResidentKiB(serverPid));
        workersPeak = std::max(workersPeak, ChildrenResidentKiB(serverPid));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
      }
    });
    const double cpuBefore = CpuSeconds(serverPid);
    const auto began = Clock::now();
    const auto stop = began + std::chrono::duration<double>(seconds);
    std::vector<std::thread> threads;
    for (int i = 0; i < clients; ++i) {
      threads.emplace_back([&] {
        httplib::Client http(url);
        http.set_read_timeout(120, 0);
        while (Clock::now() < stop) {
          auto made = http.Post("/v1/players");
          const json player = made && made->status == 201 ? json::parse(made->body, nullptr, false) : json();
          if (!player.is_object()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            continue;
          }
          const std::string id = player.value("id", "");
          httplib::Headers headers = {{"Authorization", "Lanehop " + id + ":" + player.value("secret", "")},
                                      {"Lanehop-Submission", server::RandomHex(16)},
                                      {"Lanehop-Board", kBoard}};
          const auto start = Clock::now();
          int status = 0;
          std::string answer;
          for (;;) {  // as the game's queue does: the same submission until a final answer
            auto r = http.Post("/v1/matches", headers, load.replay, "text/plain");
            if (r && r->status < 500 && r->status != 429) {
              status = r->status;
              answer = r->body;
              break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
          }
          if (status != 200) {
            ++refused;
            continue;
          }
          const std::int64_t score = json::parse(answer, nullptr, false).value("score", std::int64_t{-1});
          for (;;) {  // until the replica's board has it
            const json around = Call(http, "/v1/boards/" + kBoard + "/around?player=" + id + "&count=1");
            if (around.is_object() && !around["entries"].empty()) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
          }
          std::lock_guard lock(mutex);
          toBoard.push_back(std::chrono::duration<double>(Clock::now() - start).count());
          accepted.emplace_back(id, score);
        }
      });
    }
    for (int i = 0; i < kReaders; ++i) {
      threads.emplace_back([&] {
        httplib::Client http(url);
        while (Clock::now() < stop) {
          const auto start = Clock::now();
          if (!Call(http, "/v1/boards/" + kBoard + "/top?count=10").is_object()) continue;
          std::lock_guard lock(mutex);
          reads.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        }
      });
    }
    for (auto& t : threads) t.join();
    const double elapsed = std::chrono::duration<double>(Clock::now() - began).count();
    const double cpu = CpuSeconds(serverPid) - cpuBefore;
    sampling = false;
    sampler.join();

    // Nothing lost, nothing counted twice: the board is a recount of the accepted matches.
    pqxx::connection c(load.cluster->Primary());
    pqxx::nontransaction t(c);
    const auto recount = t.exec(
        "SELECT (SELECT count(*) FROM matches), (SELECT count(*) FROM best), (SELECT count(*) FROM (SELECT player_id, "
        "max(score) FROM matches GROUP BY player_id EXCEPT SELECT player_id, score FROM best) d)")[0];
    const auto counted = static_cast<std::size_t>(recount[0].as<long>());
    if (counted != accepted.size() || recount[1].as<std::size_t>() != accepted.size() || recount[2].as<long>() != 0 ||
        refused > 0) {
      return state.SkipWithError("a match was lost, refused or counted twice");
    }
    t.exec("TRUNCATE matches, best, achievements, attempts, players CASCADE");  // the next run starts empty
    const double n = static_cast<double>(accepted.size());
    state.counters["workers"] = load.workers;
    state.counters["accepted"] = n;
    state.counters["verified_per_s"] = n / elapsed;
    state.counters["verified_per_cpu_s"] = n / cpu;
    state.counters["submit_to_board_p50_ms"] = 1000.0 * Percentile(toBoard, 50);
    state.counters["submit_to_board_p99_ms"] = 1000.0 * Percentile(toBoard, 99);
    state.counters["board_reads_per_s"] = static_cast<double>(reads.size()) / elapsed;
    state.counters["board_read_p50_ms"] = 1000.0 * Percentile(reads, 50);
    state.counters["board_read_p99_ms"] = 1000.0 * Percentile(reads, 99);
    state.counters["server_peak_MiB"] = static_cast<double>(serverPeak) / 1024.0;
    state.counters["workers_peak_MiB"] = static_cast<double>(workersPeak) / 1024.0;
  }
}
BENCHMARK(BM_SubmissionLoad)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace
