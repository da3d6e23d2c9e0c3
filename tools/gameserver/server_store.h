#pragma once
// The server's SQLite database: one connection, guarded by one lock, and statements with bound
// parameters only. Rows come back as texts (NULL as the empty text), which is all the plain-text
// replies need.
#include <cstdint>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;

class ServerStore {
 public:
  using Value = std::variant<std::monostate, int64_t, std::string>;
  using Row = std::vector<std::string>;

  // Opens (creating when missing) the database file; ":memory:" keeps it in memory.
  explicit ServerStore(const std::string& path);
  ~ServerStore();
  ServerStore(const ServerStore&) = delete;
  ServerStore& operator=(const ServerStore&) = delete;

  // Runs one statement with its parameters bound in order; returns every row.
  std::vector<Row> Query(const std::string& sql, const std::vector<Value>& params = {});
  // Runs one statement; returns the number of rows changed.
  int Execute(const std::string& sql, const std::vector<Value>& params = {});
  int64_t LastInsertId();
  // The first column of the first row, or `fallback` when there is none.
  std::string Scalar(const std::string& sql, const std::vector<Value>& params, const std::string& fallback = "");

  // Held by a handler for its whole transaction of statements.
  std::recursive_mutex& mutex() { return mutex_; }

 private:
  void CreateTables();

  sqlite3* db_ = nullptr;
  std::recursive_mutex mutex_;
};
