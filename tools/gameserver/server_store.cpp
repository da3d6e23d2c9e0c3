/*
 * Opens the server's SQLite database, makes sure its tables exist and runs SQL text for the rest
 * of the server. Execute and Scalar both go through Query, which prepares, binds, steps and
 * finalizes within one call, so no statement outlives it. Failures surface as std::runtime_error
 * carrying SQLite's message. The lock is recursive, so a handler already holding mutex() can still
 * call these methods on the same thread.
 */
#include "server_store.h"

#include <sqlite3.h>

#include <stdexcept>

namespace ServerStoreDetail {

// Run on each start, so every statement has IF NOT EXISTS; a table that already exists keeps its
// old columns even when its text here changes. An INTEGER PRIMARY KEY is SQLite's rowid, which is
// what LastInsertId returns. Pair keys are ordered: in friends, (1, 2) and (2, 1) are two separate
// rows.
const char* const kSchema = R"SQL(
CREATE TABLE IF NOT EXISTS accounts (
  id INTEGER PRIMARY KEY, user TEXT NOT NULL UNIQUE, display TEXT NOT NULL UNIQUE, email TEXT NOT NULL DEFAULT '',
  password TEXT NOT NULL DEFAULT '', created INTEGER NOT NULL DEFAULT 0, device INTEGER NOT NULL DEFAULT 0,
  level INTEGER NOT NULL DEFAULT 1, classes INTEGER NOT NULL DEFAULT 0, completion INTEGER NOT NULL DEFAULT 0,
  flags TEXT NOT NULL DEFAULT '', kelvstones INTEGER NOT NULL DEFAULT 0, wins INTEGER NOT NULL DEFAULT 0,
  battles INTEGER NOT NULL DEFAULT 0, public_name TEXT NOT NULL DEFAULT '', client TEXT NOT NULL DEFAULT '');
CREATE TABLE IF NOT EXISTS registration_codes (
  code TEXT PRIMARY KEY, account INTEGER NOT NULL, created INTEGER NOT NULL, used INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS tokens (token TEXT PRIMARY KEY, account INTEGER NOT NULL, expiry INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS friends (
  requester INTEGER NOT NULL, target INTEGER NOT NULL, state TEXT NOT NULL, since INTEGER NOT NULL,
  PRIMARY KEY (requester, target));
CREATE TABLE IF NOT EXISTS mails (
  id INTEGER PRIMARY KEY, recipient INTEGER NOT NULL, sender TEXT NOT NULL, text TEXT NOT NULL,
  params TEXT NOT NULL, date INTEGER NOT NULL, kind INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS feedback (
  id INTEGER PRIMARY KEY, account INTEGER NOT NULL, text TEXT NOT NULL, lang TEXT NOT NULL, version INTEGER NOT NULL,
  created INTEGER NOT NULL, likes INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS feedback_likes (feedback INTEGER NOT NULL, account INTEGER NOT NULL,
  PRIMARY KEY (feedback, account));
CREATE TABLE IF NOT EXISTS chat (
  id INTEGER PRIMARY KEY, channel TEXT NOT NULL, name TEXT NOT NULL, rank INTEGER NOT NULL, text TEXT NOT NULL,
  time INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS changelog (
  id INTEGER PRIMARY KEY, time INTEGER NOT NULL, category INTEGER NOT NULL, lang INTEGER NOT NULL, text TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS save_times (
  account INTEGER NOT NULL, slot TEXT NOT NULL, time INTEGER NOT NULL, digest TEXT NOT NULL,
  PRIMARY KEY (account, slot));
CREATE TABLE IF NOT EXISTS ladder (
  account INTEGER PRIMARY KEY, points INTEGER NOT NULL DEFAULT 0, objective INTEGER NOT NULL DEFAULT 0,
  streak INTEGER NOT NULL DEFAULT 0, sets_today INTEGER NOT NULL DEFAULT 0, sets_day INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS opponent_sets (
  account INTEGER PRIMARY KEY, names TEXT NOT NULL, created INTEGER NOT NULL, expiry INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS battles (
  id TEXT PRIMARY KEY, challenger INTEGER NOT NULL, defender INTEGER NOT NULL, result INTEGER NOT NULL DEFAULT -1,
  challenger_rank INTEGER NOT NULL DEFAULT 1, defender_rank INTEGER NOT NULL DEFAULT 1, time INTEGER NOT NULL,
  state TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS attempts (kind TEXT NOT NULL, key TEXT NOT NULL, time INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS files (kind TEXT NOT NULL, account INTEGER NOT NULL, bytes BLOB NOT NULL,
  time INTEGER NOT NULL, PRIMARY KEY (kind, account));
)SQL";

}  // namespace ServerStoreDetail

ServerStore::ServerStore(const std::string& path) {
  if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) {
    // SQLite normally leaves a handle even when opening fails, and the message lives in it, so it
    // is copied before the close.
    std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    db_ = nullptr;
    throw std::runtime_error("cannot open the database " + path + ": " + message);
  }
  // Waits up to 2000 ms for a lock held by another connection before a statement fails as busy.
  sqlite3_busy_timeout(db_, 2000);
  CreateTables();
}

ServerStore::~ServerStore() { sqlite3_close(db_); }

void ServerStore::CreateTables() {
  char* error = nullptr;
  // sqlite3_exec runs the whole script, while Query's prepare compiles just the first statement of
  // its text.
  if (sqlite3_exec(db_, ServerStoreDetail::kSchema, nullptr, nullptr, &error) != SQLITE_OK) {
    // The message is SQLite's allocation: copied first, then released with sqlite3_free.
    std::string message = error ? error : "unknown";
    sqlite3_free(error);
    throw std::runtime_error("cannot create the tables: " + message);
  }
}

std::vector<ServerStore::Row> ServerStore::Query(const std::string& sql, const std::vector<Value>& params) {
  std::lock_guard lock(mutex_);
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
    throw std::runtime_error(std::string("bad statement: ") + sqlite3_errmsg(db_));
  }
  for (size_t i = 0; i < params.size(); ++i) {
    // SQLite numbers parameters from 1, so params[0] fills the first question mark.
    int index = static_cast<int>(i + 1);
    if (auto* number = std::get_if<int64_t>(&params[i])) {
      sqlite3_bind_int64(statement, index, *number);
    } else if (auto* text = std::get_if<std::string>(&params[i])) {
      // SQLITE_TRANSIENT makes SQLite take its own copy, and the explicit size keeps zero bytes
      // inside the text.
      sqlite3_bind_text(statement, index, text->data(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
    } else {
      // A std::monostate value lands here and becomes NULL.
      sqlite3_bind_null(statement, index);
    }
  }
  std::vector<Row> rows;
  int step = SQLITE_ROW;
  while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
    Row row;
    int columns = sqlite3_column_count(statement);
    for (int c = 0; c < columns; ++c) {
      // Converts the value to text, so an integer 42 arrives as "42". This must precede
      // sqlite3_column_bytes, which then gives the length of the converted text.
      const unsigned char* text = sqlite3_column_text(statement, c);
      // By length: stored files may hold zero bytes.
      row.emplace_back(text ? std::string(reinterpret_cast<const char*>(text),
                                          static_cast<size_t>(sqlite3_column_bytes(statement, c)))
                            : std::string());
    }
    rows.push_back(std::move(row));
  }
  // Finalized before the check below, so a failed statement is released too.
  sqlite3_finalize(statement);
  if (step != SQLITE_DONE) throw std::runtime_error(std::string("statement failed: ") + sqlite3_errmsg(db_));
  return rows;
}

int ServerStore::Execute(const std::string& sql, const std::vector<Value>& params) {
  std::lock_guard lock(mutex_);
  // The outer lock spans both calls; otherwise another thread's statement could replace the count
  // in between.
  Query(sql, params);
  return sqlite3_changes(db_);
}

int64_t ServerStore::LastInsertId() {
  // The id belongs to the connection's latest insert from whichever thread, so hold mutex() across
  // the insert and this call.
  std::lock_guard lock(mutex_);
  return sqlite3_last_insert_rowid(db_);
}

std::string ServerStore::Scalar(const std::string& sql, const std::vector<Value>& params, const std::string& fallback) {
  auto rows = Query(sql, params);
  // A row whose first column is NULL yields the empty text, not the fallback.
  return rows.empty() || rows[0].empty() ? fallback : rows[0][0];
}
