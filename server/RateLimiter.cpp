#include "server/RateLimiter.h"

#include <cstdint>
#include <iterator>

namespace server {

bool RateLimiter::Allow(const std::string& address) {
  using namespace std::chrono;
  const double minutes = duration<double, std::ratio<60>>(steady_clock::now().time_since_epoch()).count();
  const auto minute = static_cast<std::int64_t>(minutes);
  std::lock_guard lock(mutex_);
  if (minute != lastSweep_) {  // forget the addresses not seen for two minutes, so the map stays small
    for (auto it = windows_.begin(); it != windows_.end();) it = it->second.minute < minute - 1 ? windows_.erase(it) : std::next(it);
    lastSweep_ = minute;
  }
  Window& w = windows_[address];
  if (w.minute != minute) w = {minute, 0, w.minute == minute - 1 ? w.count : 0};
  ++w.count;
  // A sliding minute: the share of the last minute's requests still within the past sixty seconds counts too.
  return w.count + w.previous * (1.0 - (minutes - static_cast<double>(minute))) <= perMinute_;
}

}  // namespace server
