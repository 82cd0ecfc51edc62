#pragma once
// The server's HTTP interface: routes, who is asking, what each request may
// cost, and the answers. Every answer is JSON; a refusal is a 4xx (the
// request's fault) or a 503 (retry later) with its reason in "error".
//
//   POST /v1/players                  a new player: {"id", "secret"} (the secret is shown once)
//   GET  /v1/me                       sign-in check (Authorization: Lanehop ID:SECRET)
//   POST /v1/matches                  a match as its replay (the body); headers
//                                     Lanehop-Submission (32 hex digits, the client's id for it),
//                                     Lanehop-Board, and optionally Lanehop-Claimed-Score
//   POST /v1/achievements             {"id", "progress"}: only achievements no match earns
//   GET  /v1/me/achievements
//   GET  /v1/boards/BOARD/top?count=N
//   GET  /v1/boards/BOARD/around?player=ID&count=N   the player's entry with N on each side
//   GET  /v1/health
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "server/RateLimiter.h"
#include "server/Store.h"
#include "server/Verifier.h"

namespace httplib {
class Server;
}

namespace server {

struct ApiLimits {
  std::size_t replayBytes = 4u << 20;  // the largest replay taken
  int requestsPerAddressMinute = 600;  // counted by each server (a first gate before any work)
  int playersPerAddressMinute = 10;    // counted in the database, across servers
  int submissionsPerPlayerMinute = 12; // counted in the database, across servers
  // Peers (load balancers) whose X-Forwarded-For names the client's address;
  // from any other peer the header is ignored, so a client cannot pick its own.
  std::vector<std::string> trustedProxies;
};

// Adds the routes to `http`; the store, verifier and limiter must outlive it.
void AddRoutes(httplib::Server& http, Store& store, Verifier& verifier, const ApiLimits& limits,
               RateLimiter& addressLimiter);

}  // namespace server
