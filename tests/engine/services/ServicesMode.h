#pragma once
// LANEHOP_SERVICES for one scope, put back however the test ends.
#include <cstdlib>
#include <optional>
#include <string>

// Sets LANEHOP_SERVICES (empty: unset) and puts back what was there.
class ServicesModeGuard {
 public:
  explicit ServicesModeGuard(const char* mode) {
    if (const char* old = std::getenv("LANEHOP_SERVICES")) previous_ = old;
    Set(mode);
  }
  ~ServicesModeGuard() { Set(previous_ ? previous_->c_str() : ""); }
  ServicesModeGuard(const ServicesModeGuard&) = delete;
  ServicesModeGuard& operator=(const ServicesModeGuard&) = delete;

 private:
  static void Set(const char* mode) {
    if (mode && *mode) {
      setenv("LANEHOP_SERVICES", mode, 1);
    } else {
      unsetenv("LANEHOP_SERVICES");
    }
  }
  std::optional<std::string> previous_;
};
