#include "server/RateLimiter.h"

#include <cstdint>
#include <iterator>

namespace server {

bool RateLimiter::Allow(const std::string& address) {
  using namespace std::chrono;
  const std::int64_t minute = duration_cast<minutes>(steady_clock::now().time_since_epoch()).count();
  std::lock_guard lock(mutex_);
  if (minute != lastSweep_) {  // forget the addresses of earlier minutes, so the map stays small
    for (auto it = windows_.begin(); it != windows_.end();) it = it->second.minute < minute ? windows_.erase(it) : std::next(it);
    lastSweep_ = minute;
  }
  Window& w = windows_[address];
  if (w.minute != minute) w = {minute, 0};
  return ++w.count <= perMinute_;
}

}  // namespace server
