/*
 * Serves the game's JSON requests over HTTP. AddRoutes binds the paths to Routes methods through
 * Guard, which counts the address first and turns exceptions into status codes. Helpers such as
 * Player and Count write the refusal themselves and return nothing, so their caller just returns.
 * Routes keeps no changing state of its own; httplib runs handlers on several threads, so the
 * store, verifier and limiter it refers to are used concurrently.
 */
#include "server/Api.h"

#include <fmt/format.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "game/results/GPGSIds.h"
#include "server/Secrets.h"

namespace server {

namespace {

using nlohmann::json;

constexpr int kMaxBoardCount = 100;
constexpr std::size_t kSubmissionIdDigits = 32;
constexpr std::size_t kMaxAddressChars = 64;  // an IPv6 address with its zone fits

void Answer(httplib::Response& res, int status, const json& body) {
  res.status = status;
  res.set_content(body.dump(), "application/json");
}

void Refuse(httplib::Response& res, int status, const std::string& reason) {
  if (status == 503 || status == 429) res.set_header("Retry-After", "5");
  Answer(res, status, {{"error", reason}});
}

bool KnownBoard(const std::string& board) { return board == GPGSIds::leaderboard_brumble_board; }

// Achievements a player earns outside any match; the others only a verified match grants.
bool ReportableAchievement(const std::string& id) { return id == GPGSIds::achievement_welcome_to_the_jungle; }

// Takes the whole text or nothing: "-3" gives -3, while an empty text, "12x", "+5", a leading
// space or a value too large for long long gives none.
std::optional<long long> Integer(const std::string& text) {
  long long v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}

json Entries(const std::vector<BoardEntry>& entries) {
  json out = json::array();
  for (const auto& e : entries) {
    out.push_back({{"rank", e.rank}, {"player", e.player}, {"score", e.score}, {"achievedAtMs", e.achievedAtMs}});
  }
  return out;
}

class Routes {
 public:
  Routes(Store& store, Verifier& verifier, const ApiLimits& limits, RateLimiter& addresses)
      : store_(store), verifier_(verifier), limits_(limits), addresses_(addresses) {}

  // The address the limits count: the peer's, or behind a trusted balancer the
  // right-most forwarded address that is not one of the balancers'.
  std::string ClientAddress(const httplib::Request& req) const {
    // The forwarded header is read only from a listed balancer, because any other client can write
    // what it likes there.
    if (!Trusted(req.remote_addr)) return req.remote_addr;
    std::string chain;
    const auto [first, last] = req.headers.equal_range("X-Forwarded-For");
    for (auto it = first; it != last; ++it) chain += (chain.empty() ? "" : ",") + it->second;
    // Walks from the right, where the nearest balancer appends. With "A, B, P" and P listed, P is
    // skipped and B is returned; A is never read, since the client may have sent it. Empty and
    // overlong entries are skipped as well.
    for (std::size_t end = chain.size(); end > 0;) {
      const std::size_t comma = chain.rfind(',', end - 1);
      const std::size_t begin = comma == std::string::npos ? 0 : comma + 1;
      std::string entry = chain.substr(begin, end - begin);
      // On an all-blank entry the first erase removes everything; the second then gets npos + 1,
      // which wraps to 0 and is valid on an empty string.
      entry.erase(0, entry.find_first_not_of(" \t"));
      entry.erase(entry.find_last_not_of(" \t") + 1);
      if (!entry.empty() && entry.size() <= kMaxAddressChars && !Trusted(entry)) return entry;
      if (comma == std::string::npos) break;
      end = comma;
    }
    return req.remote_addr;
  }

  // The player named by the Authorization header, checked; empty after answering 401.
  std::optional<std::string> Player(const httplib::Request& req, httplib::Response& res) {
    const std::string auth = req.get_header_value("Authorization");
    constexpr std::string_view kScheme = "Lanehop ";
    // The scheme has no colon, so once the prefix matches, the first colon lies past it and the
    // id's length cannot go below zero. "Lanehop ab:cd" has it at 10: the id is the 2 characters
    // from 8, and the secret is all that follows, further colons included.
    const auto colon = auth.find(':');
    if (auth.starts_with(kScheme) && colon != std::string::npos) {
      std::string id = auth.substr(kScheme.size(), colon - kScheme.size());
      if (store_.CheckPlayer(id, auth.substr(colon + 1))) return id;
    }
    Refuse(res, 401, "sign in with the Authorization header: Lanehop ID:SECRET, as given when the player was made");
    return std::nullopt;
  }

  void MakePlayer(const httplib::Request& req, httplib::Response& res) {
    if (!store_.CountNewPlayer(ClientAddress(req), limits_.playersPerAddressMinute)) {
      return Refuse(res, 429, "too many new players from this address this minute");
    }
    // No other route answers with the secret, so the client has to keep this one.
    const auto [id, secret] = store_.CreatePlayer();
    Answer(res, 201, {{"id", id}, {"secret", secret}});
  }

  void Me(const httplib::Request& req, httplib::Response& res) {
    if (const auto player = Player(req, res)) Answer(res, 200, {{"id", *player}});
  }

  // Checks run from cheap to costly: the headers, an earlier result, the player's allowance, and
  // only then the replay, so a replay that is refused has already used an attempt.
  void SubmitMatch(const httplib::Request& req, httplib::Response& res) {
    const auto player = Player(req, res);
    if (!player) return;
    const std::string submission = req.get_header_value("Lanehop-Submission");
    if (!IsHex(submission, kSubmissionIdDigits)) {
      return Refuse(res, 400, "Lanehop-Submission must be the submission's id: 32 lower-case hex digits");
    }
    const std::string board = req.get_header_value("Lanehop-Board");
    if (!KnownBoard(board)) return Refuse(res, 404, fmt::format("there is no leaderboard '{}'", board));
    std::optional<long long> claimed;
    if (req.has_header("Lanehop-Claimed-Score")) {
      claimed = Integer(req.get_header_value("Lanehop-Claimed-Score"));
      if (!claimed) return Refuse(res, 400, "Lanehop-Claimed-Score must be a whole number");
    }
    if (req.body.empty()) {
      return Refuse(res, 400, "a score is taken only with the replay of its match, in the request's body");
    }
    // This comes before CountAttempt so that a client that lost the answer can send the same id
    // again and get its score without using its allowance or a second verification.
    if (const auto earlier = store_.FindSubmission(*player, submission)) {
      return Answer(res, 200, {{"status", "repeated"}, {"score", *earlier}});
    }
    if (!store_.CountAttempt(*player, limits_.submissionsPerPlayerMinute)) {
      return Refuse(res, 429, fmt::format("at most {} submissions a minute per player",
                                          limits_.submissionsPerPlayerMinute));
    }
    const ReplayVerdict verdict = verifier_.Verify(req.body, board);
    if (!verdict.ok) return Refuse(res, 422, "the replay was refused: " + verdict.reason);
    // The claim is only compared; RecordMatch is given the verdict, not the claimed number.
    if (claimed && *claimed != verdict.score) {
      return Refuse(res, 422, fmt::format("the replay scores {}, not the {} claimed", verdict.score, *claimed));
    }
    std::int64_t score = 0;
    // There is no default and nothing after the switch: a new outcome needs its own case, or the
    // request ends without an answer.
    switch (store_.RecordMatch(*player, submission, board, verdict, score)) {
      case MatchOutcome::Accepted:
        return Answer(res, 200, {{"status", "accepted"}, {"score", score}});
      // Still possible after FindSubmission found nothing: two requests with the same id can both
      // get this far.
      case MatchOutcome::Repeated:
        return Answer(res, 200, {{"status", "repeated"}, {"score", score}});
      case MatchOutcome::AlreadyCounted:
        return Refuse(res, 409, "this match was already counted under another submission");
    }
  }

  void ReportProgress(const httplib::Request& req, httplib::Response& res) {
    const auto player = Player(req, res);
    if (!player) return;
    // With exceptions off, bad JSON gives a discarded value that is no object, so it ends as 400
    // below and not as Guard's 500.
    const json body = json::parse(req.body, nullptr, false);
    // The order matters: body is const, and [] with a missing key is undefined there, so contains
    // comes first; the type tests keep the conversions from throwing.
    if (!body.is_object() || !body.contains("id") || !body["id"].is_string() || !body.contains("progress") ||
        !body["progress"].is_number() || !std::isfinite(body["progress"].get<double>())) {
      return Refuse(res, 400, "send {\"id\": achievement, \"progress\": number}");
    }
    const std::string id = body["id"];
    if (!ReportableAchievement(id)) {
      return Refuse(res, 403, fmt::format("'{}' is granted only by a verified match", id));
    }
    store_.RecordProgress(*player, id, body["progress"].get<double>());
    Answer(res, 200, {{"status", "recorded"}});
  }

  void MyAchievements(const httplib::Request& req, httplib::Response& res) {
    const auto player = Player(req, res);
    if (!player) return;
    json out = json::array();
    for (const auto& a : store_.Achievements(*player)) {
      out.push_back({{"id", a.id}, {"progress", a.progress}, {"unlockedAtMs", a.unlockedAtMs}});
    }
    Answer(res, 200, {{"achievements", out}});
  }

  // An absent count gives the fallback; a bad one gives none after answering 400. The range is
  // tested before narrowing to int: 100 passes, 101 does not.
  std::optional<int> Count(const httplib::Request& req, httplib::Response& res, int fallback) {
    if (!req.has_param("count")) return fallback;
    const auto count = Integer(req.get_param_value("count"));
    if (!count || *count < 1 || *count > kMaxBoardCount) {
      Refuse(res, 400, fmt::format("count must be a whole number from 1 to {}", kMaxBoardCount));
      return std::nullopt;
    }
    return static_cast<int>(*count);
  }

  void Top(const httplib::Request& req, httplib::Response& res) {
    const std::string board = req.matches[1];
    if (!KnownBoard(board)) return Refuse(res, 404, fmt::format("there is no leaderboard '{}'", board));
    if (const auto count = Count(req, res, 10)) Answer(res, 200, {{"entries", Entries(store_.Top(board, *count))}});
  }

  void Around(const httplib::Request& req, httplib::Response& res) {
    const std::string board = req.matches[1];
    if (!KnownBoard(board)) return Refuse(res, 404, fmt::format("there is no leaderboard '{}'", board));
    const std::string player = req.get_param_value("player");
    if (!IsHex(player, 32)) return Refuse(res, 400, "player must be a player's id");
    if (const auto count = Count(req, res, 2)) {
      Answer(res, 200, {{"entries", Entries(store_.Around(board, player, *count))}});
    }
  }

  // Every route passes here: the address's allowance, then the route, with
  // the faults that are no fault of the request answered as 503.
  httplib::Server::Handler Guard(void (Routes::*route)(const httplib::Request&, httplib::Response&)) {
    return [this, route](const httplib::Request& req, httplib::Response& res) {
      // Tested before the route is called, so a request over the allowance reaches neither the
      // store nor the verifier.
      if (!addresses_.Allow(ClientAddress(req))) {
        return Refuse(res, 429, "too many requests from this address this minute");
      }
      try {
        (this->*route)(req, res);
      } catch (const DatabaseUnavailable& e) {
        Refuse(res, 503, e.what());
      } catch (const VerifierBusy& e) {
        Refuse(res, 503, e.what());
      } catch (const std::exception& e) {
        Refuse(res, 500, std::string("the server failed: ") + e.what());
      }
    };
  }

 private:
  // Compares the text exactly: an address range, or another spelling of the same IPv6 address,
  // does not match.
  bool Trusted(const std::string& address) const {
    return std::find(limits_.trustedProxies.begin(), limits_.trustedProxies.end(), address) !=
           limits_.trustedProxies.end();
  }

  Store& store_;
  Verifier& verifier_;
  ApiLimits limits_;
  RateLimiter& addresses_;
};

}  // namespace

void AddRoutes(httplib::Server& http, Store& store, Verifier& verifier, const ApiLimits& limits,
               RateLimiter& addressLimiter) {
  // Guard's handlers hold only a plain pointer to this object. The shared_ptr copies captured by
  // the health and error handlers keep it alive, so those captures must stay although their bodies
  // do not use them.
  auto routes = std::make_shared<Routes>(store, verifier, limits, addressLimiter);
  // The limit holds for every route; httplib answers a larger body with 413 before the route's
  // handler runs, and the error handler below words it.
  http.set_payload_max_length(limits.replayBytes);
  http.Post("/v1/players", routes->Guard(&Routes::MakePlayer));
  http.Get("/v1/me", routes->Guard(&Routes::Me));
  http.Post("/v1/matches", routes->Guard(&Routes::SubmitMatch));
  http.Post("/v1/achievements", routes->Guard(&Routes::ReportProgress));
  http.Get("/v1/me/achievements", routes->Guard(&Routes::MyAchievements));
  http.Get(R"(/v1/boards/([A-Za-z0-9_]+)/top)", routes->Guard(&Routes::Top));
  http.Get(R"(/v1/boards/([A-Za-z0-9_]+)/around)", routes->Guard(&Routes::Around));
  // Not wrapped by Guard: it uses no allowance and asks the store nothing, so it shows only that
  // the server answers.
  http.Get("/v1/health", [routes](const httplib::Request&, httplib::Response& res) { Answer(res, 200, {{"ok", true}}); });
  // Routes hold on to the handlers' state for the server's life.
  http.set_error_handler([routes](const httplib::Request&, httplib::Response& res) {
    if (res.status == 413) return Refuse(res, 413, "the replay is larger than a replay may be");
    // httplib calls this for the handlers' own refusals too; the test for an empty body keeps the
    // reasons they gave.
    if (res.body.empty()) Refuse(res, res.status, res.status == 404 ? "no such request" : "the request cannot be served");
  });
}

}  // namespace server
