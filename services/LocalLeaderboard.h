// SPDX-License-Identifier: MIT
#pragma once
// The desktop's leaderboard: posted scores kept in SQLite in the data directory
// ("leaderboard.sqlite"), one row per board and value with the date it was first posted.
// Posting a value the board already holds keeps the one entry. Keys and values are bound as
// parameters; the database runs in WAL mode and every post is its own transaction, so a post
// is either there after a crash or not at all. Main thread only.
#include <sqlite3.h>

#include <string>
#include <vector>

struct LeaderboardEntry {
  int value = 0;
  std::string posted;  // "YYYY-MM-DD", local date of the first post of this value
};

class LocalLeaderboard {
 public:
  // `path` empty: "leaderboard.sqlite" in the data directory. Nothing is opened until used.
  explicit LocalLeaderboard(std::string path = {});
  ~LocalLeaderboard();
  LocalLeaderboard(const LocalLeaderboard&) = delete;
  LocalLeaderboard& operator=(const LocalLeaderboard&) = delete;

  // False (with an error in the log) when the database cannot be written.
  bool Post(const std::string& board, int value);
  // The board's entries, best first, at most `limit`.
  std::vector<LeaderboardEntry> Best(const std::string& board, int limit);
  // The number of entries on the board; 0 when there is no database yet (none is made).
  int Count(const std::string& board);

 private:
  bool Open(bool create);
  std::string path_;
  sqlite3* db_ = nullptr;
};
