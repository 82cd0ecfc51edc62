#pragma once
// Small tools for the services tests: LANEHOP_SERVICES set for one scope, and
// a look into the database through a connection of the test's own.
#include <SQLiteCpp/SQLiteCpp.h>

#include "tests/engine/services/ServicesMode.h"

#include <filesystem>

// How many times a run has opened the database (the store counts its starts).
inline int OpenCount(const std::filesystem::path& file) {
  SQLite::Database db(file, SQLite::OPEN_READONLY);
  return db.execAndGet("SELECT value FROM meta WHERE key = 'opens'").getInt();
}

inline int UserVersion(const std::filesystem::path& file) {
  SQLite::Database db(file, SQLite::OPEN_READONLY);
  return db.execAndGet("PRAGMA user_version").getInt();
}
