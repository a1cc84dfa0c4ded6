/*
 * Keeps leaderboard rows in one SQLite file: open prepares the connection, add appends a row and
 * best reads a board back in rank order. Until open has stored the connection, add returns false
 * and best an empty list; the destructor closes it. Rows are only ever inserted here, so one
 * player can appear several times in a ranking.
 */
#include "services/score_store.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>

namespace svc {

ScoreStore::~ScoreStore() {
  if (db_) sqlite3_close(db_);
}

bool ScoreStore::open(const std::string& path, std::string& error) {
  // SQLite may be built to read a name that begins with "file:" as a URI, whose query can change
  // how the database opens; a relative path with "./" in front is only ever a file.
  const std::string file = !path.empty() && path[0] != '/' ? "./" + path : path;
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &db,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // Also the first read of the file: a file that is not a database fails here.
    rc = sqlite3_exec(db,
                      "CREATE TABLE IF NOT EXISTS scores(board TEXT NOT NULL, player TEXT NOT NULL, "
                      "score INTEGER NOT NULL, submitted_at TEXT NOT NULL)",
                      nullptr, nullptr, nullptr);
  }
  if (rc != SQLITE_OK) {
    // The message is read before the close, which frees the handle it belongs to. A failed open
    // can still leave a handle to release, and closing null does nothing.
    error = path + ": " + (db ? sqlite3_errmsg(db) : "cannot open the database");
    sqlite3_close(db);
    return false;
  }
  // Stored only once the table exists, so isOpen never reports a half-prepared database.
  db_ = db;
  return true;
}

bool ScoreStore::add(const std::string& board, const std::string& player, int64_t score,
                     const std::string& submittedAt) {
  if (!db_) return false;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db_, "INSERT INTO scores(board, player, score, submitted_at) VALUES(?, ?, ?, ?)",
                         -1, &st, nullptr) != SQLITE_OK)
    return false;
  sqlite3_bind_text(st, 1, board.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(st, 2, player.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_int64(st, 3, score);
  sqlite3_bind_text(st, 4, submittedAt.c_str(), -1, SQLITE_TRANSIENT);
  const bool ok = sqlite3_step(st) == SQLITE_DONE;
  sqlite3_finalize(st);
  return ok;
}

std::vector<ScoreStore::Entry> ScoreStore::best(const std::string& board, int limit) {
  std::vector<Entry> out;
  if (!db_) return out;
  sqlite3_stmt* st = nullptr;
  // Scores of 50 at 10:00, 70 at 11:00 and 50 at 09:00 on one day come back as 70, the 09:00 50,
  // then the 10:00 50. Times compare as text, which matches time order for stamps in utcNow's
  // format; rowid settles equal stamps by insertion.
  if (sqlite3_prepare_v2(db_,
                         "SELECT player, score FROM scores WHERE board = ? "
                         "ORDER BY score DESC, submitted_at ASC, rowid ASC LIMIT ?",
                         -1, &st, nullptr) != SQLITE_OK)
    return out;
  sqlite3_bind_text(st, 1, board.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_int(st, 2, limit);
  while (sqlite3_step(st) == SQLITE_ROW) {
    const unsigned char* p = sqlite3_column_text(st, 0);
    // The text is copied at once, since the next step invalidates the column's pointer.
    out.push_back(Entry{p ? reinterpret_cast<const char*>(p) : "", sqlite3_column_int64(st, 1)});
  }
  sqlite3_finalize(st);
  return out;
}

std::string utcNow() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return stamp;
}

}  // namespace svc
