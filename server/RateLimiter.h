#pragma once
// Requests per address and minute, counted by one server in its memory: a
// crude first gate in front of the database, before any work is done for a
// request, so each of N servers lets an address make its allowance. (New
// players per address and a player's submissions are counted in the
// database, across servers.)
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace server {

class RateLimiter {
 public:
  explicit RateLimiter(int perMinute) : perMinute_(perMinute) {}
  // Counts one request from `address`; false once it is past the minute's allowance.
  bool Allow(const std::string& address);

 private:
  struct Window {
    std::int64_t minute = 0;
    int count = 0;
    int previous = 0;  // the minute before's count
  };
  int perMinute_;
  std::mutex mutex_;
  std::unordered_map<std::string, Window> windows_;
  std::int64_t lastSweep_ = 0;
};

}  // namespace server
