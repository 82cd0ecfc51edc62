// The online services end to end: PostgreSQL (a primary and its streaming
// replica), lanehop-server processes and game clients, all real, on 127.0.0.1.
#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>
#include <pwd.h>
#include <signal.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <fstream>
#include <map>
#include <pqxx/pqxx>
#include <random>
#include <thread>

#include "engine/services/OnlineServices.h"
#include "game/results/GPGSIds.h"
#include "server/Secrets.h"
#include "server/harness/ChildProcess.h"
#include "server/harness/PostgresCluster.h"
#include "server/harness/ServerProcess.h"

namespace {

using nlohmann::json;
using testing_pg::PostgresCluster;
using testing_pg::ServerProcess;
const std::string kBoard = GPGSIds::leaderboard_brumble_board;

std::string Slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::filesystem::path TempFolder(const std::string& name) {
  const char* base = std::getenv("LANEHOP_TEST_TMP");
  auto dir = std::filesystem::path(base ? base : "/tmp") / ("server-" + name + "-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// A player who hops straight ahead every quarter second: a short match that
// ends in the traffic. The game's own recording of it, as a client sends it.
std::vector<std::string> HopAheadArgs(int seed, double seconds) {
  std::vector<std::string> argv = {LANEHOP_BINARY, "--headless", "--scene", "Gameplay-Single", "--seed",
                                   std::to_string(seed), "--seconds", std::to_string(seconds)};
  for (int i = 1; i <= 4 * static_cast<int>(seconds); ++i) {
    argv.push_back("--press");
    argv.push_back("W@" + std::to_string(0.25 * i));
  }
  return argv;
}

std::string RecordHopAhead(int seed, const std::filesystem::path& dir) {
  auto argv = HopAheadArgs(seed, 12.5);
  const auto file = dir / ("hop-" + std::to_string(seed) + ".replay");
  argv.insert(argv.end(), {"--record", file.string(), "--data-dir", (dir / ("data-" + std::to_string(seed))).string()});
  EXPECT_EQ(testing_pg::RunProgram(argv), 0);
  return Slurp(file);
}

struct Player {
  std::string id, secret;
  httplib::Headers Auth() const { return {{"Authorization", "Lanehop " + id + ":" + secret}}; }
};

json Body(const httplib::Result& r) { return r ? json::parse(r->body, nullptr, false) : json(); }

Player MakePlayer(const std::string& url) {
  httplib::Client http(url);
  auto r = http.Post("/v1/players");
  EXPECT_TRUE(r && r->status == 201);
  const json j = Body(r);
  return {j.value("id", ""), j.value("secret", "")};
}

httplib::Result Submit(const std::string& url, const Player& p, const std::string& submission,
                       const std::string& replay, std::optional<long long> claimed = {},
                       const std::string& board = kBoard) {
  httplib::Client http(url);
  http.set_read_timeout(120, 0);
  auto headers = p.Auth();
  headers.emplace("Lanehop-Submission", submission);
  headers.emplace("Lanehop-Board", board);
  if (claimed) headers.emplace("Lanehop-Claimed-Score", std::to_string(*claimed));
  return http.Post("/v1/matches", headers, replay, "text/plain");
}

// Sends a submission until it gets a final answer, as the game's queue does: retries
// on no answer or a 503, at any of `urls`, with the same submission id.
int SubmitUntilAnswered(const std::vector<std::string>& urls, const Player& p, const std::string& submission,
                        const std::string& replay, double seconds = 120.0) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (std::size_t attempt = 0; std::chrono::steady_clock::now() < until; ++attempt) {
    auto r = Submit(urls[attempt % urls.size()], p, submission, replay);
    if (r && r->status != 503 && r->status != 429 && r->status < 500) return r->status;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  return -1;
}

std::string NewSubmission() { return server::RandomHex(16); }

// Takes every hop out of the body (the player stands still), keeping the file well formed (its length and hash mended).
std::string EditedInputs(std::string replay) {
  const auto bodyStart = replay.find('\n') + 1;
  std::string body = replay.substr(bodyStart);
  int seen = 0;
  for (std::size_t at = body.find("k 23 1\n"); at != std::string::npos; at = body.find("k 23 1\n", at + 1)) {
    body.replace(at, 6, "k 23 0");
    ++seen;
  }
  EXPECT_GT(seen, 4);
  std::uint64_t h = 1469598103934665603ull;
  for (const char c : body) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
  replay = replay.substr(0, bodyStart) + body;
  replay.replace(replay.find("\"fnv1a64\":\"") + 11, 16, hex);
  return replay;
}

// Another seed in the header, which the body's hash does not cover: another world.
std::string EditedSeed(std::string replay) {
  const auto at = replay.find("\"seed\":2,");
  EXPECT_NE(at, std::string::npos);
  replay.replace(at, 9, "\"seed\":7,");
  return replay;
}

class OnlineServices : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    cluster_ = PostgresCluster::Start(error).release();
    ASSERT_NE(cluster_, nullptr) << error;
    folder_ = new std::filesystem::path(TempFolder("replays"));
    setenv("XDG_STATE_HOME", (*folder_ / "state").c_str(), 1);  // the games' logs stay in the tests' folder
    hop2_ = new std::string(RecordHopAhead(2, *folder_));
    hop1_ = new std::string(RecordHopAhead(1, *folder_));
    server_ = ServerProcess::Start(cluster_->Primary(), cluster_->Replica(),
                                   {"--workers", "2", "--submissions-per-minute", "1000", "--requests-per-minute",
                                    "100000", "--players-per-minute", "1000"})
                  .release();
    ASSERT_NE(server_, nullptr);
  }
  static void TearDownTestSuite() {
    delete server_;
    delete cluster_;
    delete hop1_;
    delete hop2_;
    if (folder_) std::filesystem::remove_all(*folder_);
    delete folder_;
  }
  void SetUp() override {
    if (!cluster_ || !server_) GTEST_SKIP() << "no database or server";
  }

  static pqxx::result Sql(const std::string& sql) {
    pqxx::connection c(cluster_->Primary());
    pqxx::nontransaction t(c);
    return t.exec(sql);
  }
  // Each player's best on the board equals a recount of the accepted matches.
  static void ExpectBoardIsRecount() {
    const auto diff = Sql(
        "SELECT count(*) FROM (SELECT player_id, max(score) FROM matches WHERE board = 'leaderboard_brumble_board' "
        "GROUP BY player_id EXCEPT SELECT player_id, score FROM best WHERE board = 'leaderboard_brumble_board') d");
    EXPECT_EQ(diff[0][0].as<int>(), 0);
    const auto counts = Sql("SELECT (SELECT count(DISTINCT player_id) FROM matches), (SELECT count(*) FROM best)");
    EXPECT_EQ(counts[0][0].as<int>(), counts[0][1].as<int>());
  }

  static PostgresCluster* cluster_;
  static ServerProcess* server_;
  static std::filesystem::path* folder_;
  static std::string* hop1_;
  static std::string* hop2_;
};

PostgresCluster* OnlineServices::cluster_ = nullptr;
ServerProcess* OnlineServices::server_ = nullptr;
std::filesystem::path* OnlineServices::folder_ = nullptr;
std::string* OnlineServices::hop1_ = nullptr;
std::string* OnlineServices::hop2_ = nullptr;

TEST_F(OnlineServices, PlayersSignInWithTheirSecretWhichIsKeptOnlyHashed) {
  const Player p = MakePlayer(server_->Url());
  EXPECT_TRUE(server::IsHex(p.id, 32));
  EXPECT_TRUE(server::IsHex(p.secret, 64));
  httplib::Client http(server_->Url());
  auto me = http.Get("/v1/me", p.Auth());
  ASSERT_TRUE(me);
  EXPECT_EQ(me->status, 200);
  EXPECT_EQ(Body(me)["id"], p.id);

  const Player other = MakePlayer(server_->Url());
  EXPECT_NE(other.secret, p.secret);
  const Player wrong[] = {{p.id, other.secret}, {other.id, p.secret}, {p.id, ""}, {"' OR 1=1 --", p.secret},
                          {p.id, p.secret.substr(0, 63) + "g"}};
  for (const auto& w : wrong) {
    auto r = http.Get("/v1/me", w.Auth());
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 401) << w.id << ":" << w.secret;
    EXPECT_TRUE(Body(r).contains("error"));
  }
  auto none = http.Get("/v1/me");
  ASSERT_TRUE(none);
  EXPECT_EQ(none->status, 401);

  pqxx::connection c(cluster_->Primary());
  pqxx::work w(c);
  const auto row = w.exec_params("SELECT salt, secret_hash FROM players WHERE id = $1", p.id);
  ASSERT_EQ(row.size(), 1u);
  EXPECT_EQ(row[0][1].as<std::string>(), server::HashSecret(row[0][0].as<std::string>(), p.secret));
  EXPECT_EQ(w.exec_params("SELECT count(*) FROM players WHERE salt = $1 OR secret_hash = $1", p.secret)[0][0].as<int>(),
            0);
}

TEST_F(OnlineServices, AVerifiedMatchCountsOnceAndReachesTheReplicasBoard) {
  const Player p = MakePlayer(server_->Url());
  const std::string id = NewSubmission();
  auto r = Submit(server_->Url(), p, id, *hop2_, 2);
  ASSERT_TRUE(r);
  ASSERT_EQ(r->status, 200) << r->body;
  EXPECT_EQ(Body(r)["status"], "accepted");
  EXPECT_EQ(Body(r)["score"], 2);

  // A retry after a lost answer gives the same answer and counts nothing more.
  auto again = Submit(server_->Url(), p, id, *hop2_, 2);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->status, 200);
  EXPECT_EQ(Body(again)["status"], "repeated");
  // The same run under a new submission id is the same match.
  auto copy = Submit(server_->Url(), p, NewSubmission(), *hop2_);
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->status, 409);
  // A lower score later leaves the player's best as it was.
  ASSERT_EQ(SubmitUntilAnswered({server_->Url()}, p, NewSubmission(), *hop1_), 200);

  pqxx::connection c(cluster_->Primary());
  EXPECT_EQ(pqxx::work(c).exec_params("SELECT count(*) FROM matches WHERE player_id = $1", p.id)[0][0].as<int>(), 2);
  ASSERT_TRUE(cluster_->WaitForReplica());
  httplib::Client http(server_->Url());
  auto around = http.Get("/v1/boards/" + kBoard + "/around?player=" + p.id + "&count=1");
  ASSERT_TRUE(around);
  ASSERT_EQ(around->status, 200) << around->body;
  bool found = false;
  const json aroundBody = Body(around);
  for (const auto& e : aroundBody["entries"]) {
    if (e["player"] == p.id) {
      found = true;
      EXPECT_EQ(e["score"], 2);
      EXPECT_GE(e["rank"], 1);
    }
  }
  EXPECT_TRUE(found);
  auto top = http.Get("/v1/boards/" + kBoard + "/top?count=100");
  ASSERT_TRUE(top);
  EXPECT_EQ(top->status, 200);
  std::int64_t lastScore = std::numeric_limits<std::int64_t>::max();
  const json topBody = Body(top);
  for (const auto& e : topBody["entries"]) {
    EXPECT_LE(e["score"].get<std::int64_t>(), lastScore);
    lastScore = e["score"];
  }

  // The match's achievement came with it; one no match earns is reported directly.
  auto mine = http.Get("/v1/me/achievements", p.Auth());
  ASSERT_TRUE(mine);
  bool stepByStep = false;
  const json mineBody = Body(mine);
  for (const auto& a : mineBody["achievements"]) {
    if (a["id"] == GPGSIds::achievement_step_by_step) stepByStep = a["progress"] == 2.0;
  }
  EXPECT_TRUE(stepByStep) << mine->body;
  auto report = [&](const std::string& achievement) {
    return http.Post("/v1/achievements", p.Auth(), json{{"id", achievement}, {"progress", 100}}.dump(),
                     "application/json");
  };
  EXPECT_EQ(report(GPGSIds::achievement_step_by_step)->status, 403);
  EXPECT_EQ(report(GPGSIds::achievement_eternal_rivals)->status, 403);
  EXPECT_EQ(report(GPGSIds::achievement_welcome_to_the_jungle)->status, 200);
  ExpectBoardIsRecount();
}

TEST_F(OnlineServices, WhatIsNotAProvenScoreIsRefusedWithItsReason) {
  const Player p = MakePlayer(server_->Url());
  std::string huge(5u << 20, 'x');
  struct Case {
    const char* name;
    std::string submission;
    std::string replay;
    std::optional<long long> claimed;
    std::string board;
    int status;
    const char* reason;
  } cases[] = {
      {"a score without a replay", NewSubmission(), "", 50, kBoard, 400, "replay"},
      {"a claim higher than the replay's", NewSubmission(), *hop2_, 3, kBoard, 422, "scores 2"},
      {"inputs edited, hash mended", NewSubmission(), EditedInputs(*hop2_), {}, kBoard, 422, "another state"},
      {"another seed", NewSubmission(), EditedSeed(*hop2_), 2, kBoard, 422, "another state"},
      {"a replay cut short", NewSubmission(), hop2_->substr(0, hop2_->size() / 2), {}, kBoard, 422, "refused"},
      {"not a replay", NewSubmission(), "{\"score\": 999999}\n", {}, kBoard, 422, "refused"},
      {"a bad submission id", "1234", *hop2_, {}, kBoard, 400, "Lanehop-Submission"},
      {"an unknown board", NewSubmission(), *hop2_, {}, "board'; DROP TABLE best; --", 404, "leaderboard"},
      {"a replay too large", NewSubmission(), huge, {}, kBoard, 413, "larger"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = Submit(server_->Url(), p, c.submission, c.replay, c.claimed, c.board);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, c.status) << r->body;
    EXPECT_NE(Body(r).value("error", "").find(c.reason), std::string::npos) << r->body;
  }
  pqxx::connection c(cluster_->Primary());
  EXPECT_EQ(pqxx::work(c).exec_params("SELECT count(*) FROM matches WHERE player_id = $1", p.id)[0][0].as<int>(), 0);
  EXPECT_EQ(pqxx::work(c).exec("SELECT count(*) FROM information_schema.tables WHERE table_name = 'best'")[0][0].as<int>(), 1);
}

TEST_F(OnlineServices, LimitsPerPlayerAndPerAddressAndOnAReplaysCost) {
  // A database of its own: every server on one database counts the same addresses.
  Sql("CREATE DATABASE limits");
  const std::vector<std::string> strictLimits = {"--workers", "1", "--submissions-per-minute", "2",
                                                 "--players-per-minute", "3", "--verify-cpu-seconds", "5",
                                                 "--verify-wall-seconds", "20"};
  auto strict = ServerProcess::Start(cluster_->Primary("limits"), cluster_->Replica("limits"), strictLimits);
  auto twin = ServerProcess::Start(cluster_->Primary("limits"), cluster_->Replica("limits"), strictLimits);
  ASSERT_TRUE(strict && twin);
  const Player p = MakePlayer(strict->Url());
  const Player other = MakePlayer(strict->Url());
  // A replay that declares far more frames than it could play in its CPU time.
  std::string endless = *hop2_;
  const auto run = endless.find("\nt ");
  const auto runEnd = endless.find('\n', run + 1);
  endless.replace(run, runEnd - run, "\nt 0.016666666666666666 50000000");
  const auto start = std::chrono::steady_clock::now();
  auto costly = Submit(strict->Url(), other, NewSubmission(), endless);
  ASSERT_TRUE(costly);
  EXPECT_EQ(costly->status, 422) << costly->body;
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(40));

  EXPECT_EQ(Submit(strict->Url(), p, NewSubmission(), *hop2_)->status, 200);
  EXPECT_EQ(Submit(strict->Url(), p, NewSubmission(), *hop1_)->status, 200);
  auto third = Submit(strict->Url(), p, NewSubmission(), *hop2_);  // would be 409 if it were let through
  ASSERT_TRUE(third);
  EXPECT_EQ(third->status, 429);
  EXPECT_NE(Body(third).value("error", "").find("a minute"), std::string::npos);

  int made = 0;
  for (int i = 0; i < 6; ++i) made += httplib::Client((i % 2 ? twin : strict)->Url()).Post("/v1/players")->status == 201;
  EXPECT_EQ(made, 1);  // three a minute from one address, whichever server it asks: two of them above
  // Without a trusted balancer in front, a forwarded address is the client's own say, and ignored.
  EXPECT_EQ(httplib::Client(strict->Url()).Post("/v1/players", {{"X-Forwarded-For", "192.0.2.9"}}, "", "")->status,
            429);
}

TEST_F(OnlineServices, BehindATrustedBalancerTheLimitsCountTheForwardedAddress) {
  Sql("CREATE DATABASE balanced");
  auto server = ServerProcess::Start(cluster_->Primary("balanced"), cluster_->Replica("balanced"),
                                     {"--players-per-minute", "1", "--trusted-proxy", "127.0.0.1"});
  ASSERT_NE(server, nullptr);
  const struct {
    const char* forwardedFor;
    int status;
  } cases[] = {
      {"203.0.113.1", 201},
      {"203.0.113.1", 429},
      {"198.51.100.7, 203.0.113.1", 429},  // what the client wrote comes first: the balancer's entry counts
      {"203.0.113.2", 201},
      {"203.0.113.2, 127.0.0.1", 429},  // a second balancer's entry is skipped
  };
  httplib::Client http(server->Url());
  for (const auto& c : cases) {
    auto r = http.Post("/v1/players", {{"X-Forwarded-For", c.forwardedFor}}, "", "");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, c.status) << c.forwardedFor;
  }
}

// The last line a game logged about its leaderboard screen, as a player would read it there.
std::string LastBoardShown(const std::string& log) {
  const std::string mark = "Leaderboard \u00b7 ";
  const auto at = log.rfind(mark);
  if (at == std::string::npos) return {};
  return log.substr(at, log.find('\n', at) - at);
}

// Two game instances and one server: a match played on one shows on the other's online leaderboard.
TEST_F(OnlineServices, AMatchPlayedOnOneGameShowsOnTheOthersOnlineLeaderboard) {
  // A database of its own, so that the board holds this one match.
  Sql("CREATE DATABASE two_games");
  auto server = ServerProcess::Start(cluster_->Primary("two_games"), cluster_->Replica("two_games"));
  ASSERT_NE(server, nullptr);
  const auto dir = TempFolder("games");
  setenv("LANEHOP_SERVICES_URL", server->Url().c_str(), 1);
  auto first = HopAheadArgs(2, 12.5);
  first.insert(first.end(), {"--data-dir", (dir / "first").string()});
  const int firstCode = testing_pg::RunProgram(first, (dir / "first.log").string());
  // The second game opens the leaderboard from the main menu with the keys, as a player would.
  const std::vector<std::string> second = {LANEHOP_BINARY, "--headless", "--verbose", "--seconds", "20", "--data-dir",
                                           (dir / "second").string(), "--press", "Tab@1", "--press", "Down Arrow@1.2",
                                           "--press", "Down Arrow@1.4", "--press", "Right Arrow@1.6", "--press",
                                           "Enter@1.8"};
  ASSERT_EQ(firstCode, 0) << Slurp(dir / "first.log");

  // A game that closes gives its match a few seconds to be sent and keeps it queued
  // for its next run: on a loaded machine the verification may outlast that grace.
  pqxx::connection c(cluster_->Primary("two_games"));
  auto bestScores = [&] { return pqxx::work(c).exec("SELECT score FROM best"); };
  auto best = bestScores();
  const std::vector<std::string> again = {LANEHOP_BINARY, "--headless", "--seconds", "3", "--data-dir",
                                          (dir / "first").string()};
  for (int wait = 0; wait < 30 && best.empty(); ++wait) {
    if (wait % 10 == 9) {
      ASSERT_EQ(testing_pg::RunProgram(again, (dir / "again.log").string()), 0) << Slurp(dir / "again.log");
    }
    std::this_thread::sleep_for(std::chrono::seconds(1));
    best = bestScores();
  }
  ASSERT_EQ(best.size(), 1u) << "the first game's match did not reach the server:\n" << Slurp(dir / "first.log");
  EXPECT_EQ(best[0][0].as<int>(), 2);
  ASSERT_TRUE(cluster_->WaitForReplica());
  // The board comes a few frames after the screen opens; a run that ended before it came is run again.
  std::string shown;
  for (int run = 0; run < 3 && shown.find("Online") == std::string::npos; ++run) {
    std::filesystem::remove(dir / "second.log");
    ASSERT_EQ(testing_pg::RunProgram(second, (dir / "second.log").string()), 0) << Slurp(dir / "second.log");
    shown = LastBoardShown(Slurp(dir / "second.log"));
  }
  unsetenv("LANEHOP_SERVICES_URL");
  EXPECT_EQ(shown, "Leaderboard \u00b7 Online shows #1 " + best[0][0].as<std::string>()) << Slurp(dir / "second.log");
  std::filesystem::remove_all(dir);
}

// Clients keep submitting while a server is killed and the database restarts:
// every match they were told was accepted is there once, and the board is a recount.
TEST_F(OnlineServices, KilledServersAndARestartedDatabaseLoseAndDoubleNothing) {
  auto first = ServerProcess::Start(cluster_->Primary(), cluster_->Replica(),
                                    {"--workers", "2", "--submissions-per-minute", "1000", "--requests-per-minute", "100000"});
  auto second = ServerProcess::Start(cluster_->Primary(), cluster_->Replica(),
                                     {"--workers", "2", "--submissions-per-minute", "1000", "--requests-per-minute", "100000"});
  ASSERT_TRUE(first && second);
  const std::vector<std::string> urls = {first->Url(), second->Url()};
  constexpr int kClients = 4;
  std::vector<Player> players;
  for (int i = 0; i < kClients; ++i) players.push_back(MakePlayer(second->Url()));
  std::atomic<int> answered{0};
  std::vector<std::map<std::string, int>> outcomes(kClients);
  std::vector<std::thread> clients;
  for (int i = 0; i < kClients; ++i) {
    clients.emplace_back([&, i] {
      for (const std::string* replay : {hop2_, hop1_}) {
        const std::string id = NewSubmission();
        const int status = SubmitUntilAnswered(urls, players[i], id, *replay);
        outcomes[i][id] = status;
        // The answer was lost: the client sends the same submission again.
        if (i % 2 == 0) outcomes[i][id] = SubmitUntilAnswered(urls, players[i], id, *replay);
        ++answered;
      }
    });
  }
  while (answered < 1) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  first->Kill9();
  ASSERT_TRUE(cluster_->RestartPrimary());
  for (auto& c : clients) c.join();

  for (int i = 0; i < kClients; ++i) {
    for (const auto& [id, status] : outcomes[i]) EXPECT_EQ(status, 200) << "client " << i;
    pqxx::connection c(cluster_->Primary());
    EXPECT_EQ(pqxx::work(c).exec_params("SELECT count(*) FROM matches WHERE player_id = $1", players[i].id)[0][0].as<int>(),
              2);
  }
  ExpectBoardIsRecount();
}

// Polls the game's client, as its frames do, until `done` holds or `seconds` pass.
bool PollUntil(engine::OnlineServices& client, double seconds, const std::function<bool()>& done) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < until) {
    client.Poll();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// A database that takes no writes for a while (read-only, a full disk): while
// it lasts, a submission gets a 503 with `reason`, and the game's queue keeps
// its match, retrying; once it is over, the queued match is accepted, once.
void ExpectRefusedWhileItLasts(const std::string& url, const std::string& primary, const std::string& replay,
                               const std::function<void()>& begin, const std::function<void()>& end,
                               const std::string& reason) {
  const Player p = MakePlayer(url);
  const auto folder = TempFolder("queue");
  engine::OnlineServices client(url, folder);
  ASSERT_TRUE(PollUntil(client, 30.0, [&] { return client.GetStatus().signedIn; })) << client.GetStatus().lastError;

  begin();
  auto refused = Submit(url, p, NewSubmission(), replay);
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 503);
  EXPECT_NE(Body(refused).value("error", "").find(reason), std::string::npos) << refused->body;
  EXPECT_EQ(refused->get_header_value("Retry-After"), "5");
  client.SubmitMatch(kBoard, 2, replay);
  const bool told = PollUntil(client, 60.0, [&] { return client.GetStatus().lastError.find(reason) != std::string::npos; });
  EXPECT_TRUE(told) << client.GetStatus().lastError;
  EXPECT_EQ(client.GetStatus().queued, 1);
  EXPECT_EQ(client.GetStatus().accepted, 0);
  end();

  EXPECT_TRUE(PollUntil(client, 60.0, [&] { return client.GetStatus().accepted == 1 && client.GetStatus().queued == 0; }))
      << client.GetStatus().lastError;
  EXPECT_EQ(SubmitUntilAnswered({url}, p, NewSubmission(), replay, 60.0), 200);
  pqxx::connection c(primary);
  EXPECT_EQ(pqxx::work(c).exec_params("SELECT count(*) FROM matches WHERE player_id = $1",
                                      client.GetStatus().player)[0][0].as<int>(),
            1);
  std::filesystem::remove_all(folder);
}

TEST_F(OnlineServices, AReadOnlyDatabaseRefusesWithItsReasonWhileTheGameKeepsItsMatch) {
  auto readOnly = [](bool on) {
    pqxx::connection c(cluster_->Primary());
    pqxx::nontransaction t(c);
    t.exec(std::string("ALTER SYSTEM ") + (on ? "SET default_transaction_read_only = on" : "RESET default_transaction_read_only"));
    t.exec("SELECT pg_reload_conf()");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the sessions take the new setting
  };
  ExpectRefusedWhileItLasts(server_->Url(), cluster_->Primary(), *hop2_, [&] { readOnly(true); },
                            [&] { readOnly(false); }, "read-only");
}

// A small filesystem of its own for a tablespace, unmounted at the end.
class SmallDisk {
 public:
  // Nothing, with `why`, where mounting is not allowed (no root, or a container without the right).
  static std::unique_ptr<SmallDisk> Mount(const std::filesystem::path& at, std::string& why) {
    if (geteuid() != 0) {
      why = "mounting a small filesystem needs root";
      return nullptr;
    }
    std::filesystem::create_directories(at);
    const passwd* pg = getpwnam("postgres");
    const std::string options =
        pg ? "size=1m,mode=0700,uid=" + std::to_string(pg->pw_uid) + ",gid=" + std::to_string(pg->pw_gid) : "size=1m";
    if (mount("tmpfs", at.c_str(), "tmpfs", 0, options.c_str()) != 0) {
      why = std::string("mounting a small filesystem is not allowed here: ") + std::strerror(errno);
      return nullptr;
    }
    return std::unique_ptr<SmallDisk>(new SmallDisk(at));
  }
  ~SmallDisk() { umount2(at_.c_str(), MNT_DETACH); }

 private:
  explicit SmallDisk(std::filesystem::path at) : at_(std::move(at)) {}
  std::filesystem::path at_;
};

TEST_F(OnlineServices, AFullDiskRefusesWithItsReasonWhileTheGameKeepsItsMatch) {
  // A database of its own (a replica would replay the tablespace into the same folder), its matches on a tiny disk.
  std::string error;
  auto solo = PostgresCluster::Start(error, false);
  ASSERT_NE(solo, nullptr) << error;
  std::string why;
  auto disk = SmallDisk::Mount(solo->Folder() / "small", why);
  if (!disk) GTEST_SKIP() << why;
  auto server = ServerProcess::Start(solo->Primary(), solo->Replica());
  ASSERT_NE(server, nullptr);
  auto sql = [&](const std::string& statement) {
    pqxx::connection c(solo->Primary());
    pqxx::nontransaction(c).exec(statement);
  };
  sql("CREATE TABLESPACE small LOCATION '" + (solo->Folder() / "small").string() + "'");
  sql("ALTER TABLE matches SET TABLESPACE small");
  sql("CREATE TABLE filler (n bigint) TABLESPACE small");
  auto fill = [&] {
    try {
      sql("INSERT INTO filler SELECT generate_series(1, 100000000)");
      ADD_FAILURE() << "the small disk did not fill";
    } catch (const pqxx::sql_error& e) {
      EXPECT_EQ(e.sqlstate(), "53100") << e.what();  // the pages it took stay taken
    }
  };
  ExpectRefusedWhileItLasts(server->Url(), solo->Primary(), *hop2_, fill, [&] { sql("DROP TABLE filler"); },
                            "disk is full");
}

// Dead, or a zombie that nobody has reaped yet.
bool Gone(pid_t pid) {
  if (kill(pid, 0) != 0 && errno == ESRCH) return true;
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  const auto close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z';
}

// A test killed outright (a timeout's kill -9) leaves no database or server
// running, and the next test removes the folder it left.
TEST(OnlineHarness, AKilledTestTakesItsDatabasesAndServersWithIt) {
  const auto dir = TempFolder("hold");
  const auto pidsFile = dir / "pids";
  const pid_t holder = testing_pg::StartChild({{LANEHOP_HOLD_CLUSTER, pidsFile.string()}, (dir / "hold.log").string()});
  ASSERT_GT(holder, 0);
  std::vector<pid_t> pids(3);
  std::string folder;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(90);
  bool held = false;
  while (!held && std::chrono::steady_clock::now() < until && testing_pg::WaitChild(holder, 0.0) < 0) {
    std::ifstream in(pidsFile);
    held = static_cast<bool>(in >> pids[0] >> pids[1] >> pids[2] >> folder);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_TRUE(held) << Slurp(dir / "hold.log");
  for (const pid_t pid : pids) EXPECT_FALSE(Gone(pid)) << pid;
  std::string why;
  auto disk = SmallDisk::Mount(std::filesystem::path(folder) / "small", why);  // as the full-disk test leaves one

  kill(holder, SIGKILL);
  testing_pg::WaitChild(holder, 10.0);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  auto allGone = [&] { return std::all_of(pids.begin(), pids.end(), Gone); };
  while (!allGone() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  for (const pid_t pid : pids) EXPECT_TRUE(Gone(pid)) << "still running: " << pid;

  ASSERT_TRUE(std::filesystem::exists(folder));
  const std::string next = testing_pg::MakeOwnedFolder("lanehop-pg");
  EXPECT_FALSE(std::filesystem::exists(folder));
  std::filesystem::remove_all(next);
  std::filesystem::remove_all(dir);
}

TEST(OnlineBackoff, GrowsToItsCapAndSpreadsTheRetries) {
  using engine::OnlineServices;
  EXPECT_DOUBLE_EQ(OnlineServices::BackoffSeconds(1, 1.0), 0.5);
  EXPECT_DOUBLE_EQ(OnlineServices::BackoffSeconds(2, 1.0), 1.0);
  EXPECT_DOUBLE_EQ(OnlineServices::BackoffSeconds(5, 1.0), 8.0);
  EXPECT_DOUBLE_EQ(OnlineServices::BackoffSeconds(40, 1.0), 60.0);
  EXPECT_DOUBLE_EQ(OnlineServices::BackoffSeconds(40, 0.0), 30.0);
}

}  // namespace
