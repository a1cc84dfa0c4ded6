#pragma once
// The desktop's leaderboards: <data>/leaderboards.db, one row per report in
//   scores(board TEXT NOT NULL, player TEXT NOT NULL, score INTEGER NOT NULL, submitted_at TEXT NOT NULL)
// Every statement binds its values (player names come from a settings file) and waits up to
// kBusyTimeoutMs for another process that holds the database.
#include <cstdint>
#include <string>
#include <vector>

struct sqlite3;

namespace svc {

class ScoreStore {
 public:
  static constexpr int kBusyTimeoutMs = 2000;

  ScoreStore() = default;
  ~ScoreStore();
  ScoreStore(const ScoreStore&) = delete;
  ScoreStore& operator=(const ScoreStore&) = delete;

  // Opens (creating when needed) the database and its table. False with "PATH: why".
  bool open(const std::string& path, std::string& error);
  bool isOpen() const { return db_ != nullptr; }

  // One row; false when it could not be written (read-only, locked past the timeout...).
  // Safe from any thread (the connection is serialized).
  bool add(const std::string& board, const std::string& player, int64_t score,
           const std::string& submittedAt);

  struct Entry {
    std::string player;
    int64_t score;
  };
  // The best `limit` rows of a board, best first (earlier first among equal scores).
  std::vector<Entry> best(const std::string& board, int limit);

 private:
  sqlite3* db_ = nullptr;
};

// The current UTC time as 2026-12-24T05:30:00Z.
std::string utcNow();

}  // namespace svc
