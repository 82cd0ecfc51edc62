#pragma once
// Small tools for the services tests: LANEHOP_SERVICES set for one scope, and
// a second connection to the database, as another program would hold it.
#include <SQLiteCpp/SQLiteCpp.h>

#include <cstdlib>
#include <filesystem>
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

// How many times a run has opened the database (the store counts its starts).
inline int OpenCount(const std::filesystem::path& file) {
  SQLite::Database db(file, SQLite::OPEN_READONLY);
  return db.execAndGet("SELECT value FROM meta WHERE key = 'opens'").getInt();
}

inline int UserVersion(const std::filesystem::path& file) {
  SQLite::Database db(file, SQLite::OPEN_READONLY);
  return db.execAndGet("PRAGMA user_version").getInt();
}
