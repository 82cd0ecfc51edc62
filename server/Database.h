#pragma once
// A bounded pool of PostgreSQL connections for one server, and the game's
// schema. Every value reaches SQL as a bound parameter.
//
// A broken connection (the database restarted, a network fault) is dropped
// and made again on the next use: a request that met it fails with
// DatabaseUnavailable, and its client retries.
#include <pqxx/connection>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace server {

// The database cannot be reached, or cannot take writes now (read-only, full disk).
struct DatabaseUnavailable : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The client's reason for a database error that is no fault of the request
// (a full disk, a read-only or restarting database), or empty for any other.
std::string UnavailableReason(const std::string& sqlstate);

class ConnectionPool {
 public:
  ConnectionPool(std::string conninfo, int size);
  ~ConnectionPool();

  // Runs `work` on a connection of the pool, waiting for a free one.
  void With(const std::function<void(pqxx::connection&)>& work);

 private:
  std::unique_ptr<pqxx::connection> Take();
  void Give(std::unique_ptr<pqxx::connection> c);

  std::string conninfo_;
  int size_;
  int lent_ = 0;
  std::mutex mutex_;
  std::condition_variable freed_;
  std::vector<std::unique_ptr<pqxx::connection>> idle_;
};

// Makes the tables and indexes if they are missing (safe to run from many servers at once).
void ApplySchema(const std::string& conninfo);

}  // namespace server
