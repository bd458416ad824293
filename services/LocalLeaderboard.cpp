// SPDX-License-Identifier: MIT
#include "services/LocalLeaderboard.h"

#include <ctime>
#include <filesystem>
#include <utility>

#include "engine/platform/Log.h"
#include "engine/platform/Storage.h"

namespace {

// Stores leaderboard scores in an SQLite file that is opened on first need and kept open until
// destruction. Posting may create the file, while Best and Count open it only if it exists, so
// merely looking leaves no file behind. Each board holds a given value once, through the table's
// primary key. Failures give false, an empty list or 0, and a failed open is tried again at the
// next call.
constexpr int kBusyTimeoutMs = 150;

std::string Today() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &local);
  return text;
}

// A prepared statement that finalises itself.
class Statement {
 public:
  // A failed prepare leaves st_ null, which callers test through operator bool; finalising null
  // does nothing. As locals, statements are finalised well before the destructor closes the
  // connection.
  Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &st_, nullptr); }
  ~Statement() { sqlite3_finalize(st_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  sqlite3_stmt* get() const { return st_; }
  explicit operator bool() const { return st_ != nullptr; }

 private:
  sqlite3_stmt* st_ = nullptr;
};

}  // namespace

LocalLeaderboard::LocalLeaderboard(std::string path) : path_(std::move(path)) {}

LocalLeaderboard::~LocalLeaderboard() {
  if (db_) sqlite3_close(db_);
}

// Returns true with db_ ready, or false with db_ null. An empty path is filled in here, on first
// use, not in the constructor.
bool LocalLeaderboard::Open(bool create) {
  if (db_) return true;
  if (path_.empty()) path_ = engine::Storage::DataDirectory() + "/leaderboard.sqlite";
  std::error_code ec;
  // With the error code passed in, a path that cannot be checked counts as missing instead of
  // throwing.
  if (!create && !std::filesystem::exists(path_, ec)) return false;
  const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
  if (sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
    engine::Debug::LogError("Leaderboard " + path_ + " cannot be opened: " + sqlite3_errmsg(db_));
    // SQLite usually hands back a handle even when opening fails, and it must be closed too. The
    // message above is read first because it belongs to that handle.
    sqlite3_close(db_);
    db_ = nullptr;
    return false;
  }
  // Posts and reads run on the frame: a store another process holds is given up quickly (and
  // said in the log) rather than freezing the game while it waits.
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  sqlite3_exec(db_, engine::Storage::DatabasePragmas(), nullptr, nullptr, nullptr);
  char* error = nullptr;
  if (sqlite3_exec(db_,
                   "CREATE TABLE IF NOT EXISTS scores (board TEXT NOT NULL, value INTEGER NOT NULL, "
                   "posted TEXT NOT NULL, PRIMARY KEY (board, value))",
                   nullptr, nullptr, &error) != SQLITE_OK) {
    engine::Debug::LogError("Leaderboard " + path_ + " is unusable: " + (error ? error : "unknown error"));
    sqlite3_free(error);
    sqlite3_close(db_);
    db_ = nullptr;
    return false;
  }
  return true;
}

// Posting 12 twice to one board leaves one row with the first date: the second insert is ignored,
// yet the step still ends in SQLITE_DONE and the result is true.
bool LocalLeaderboard::Post(const std::string& board, int value) {
  if (!Open(true)) return false;
  // One statement is one transaction in SQLite's autocommit mode.
  Statement st(db_, "INSERT OR IGNORE INTO scores (board, value, posted) VALUES (?1, ?2, ?3)");
  if (!st) {
    // A table of another shape (an older or foreign file): say why every post is dropped.
    engine::Debug::LogError("Leaderboard " + path_ + ": the score is dropped: " + sqlite3_errmsg(db_));
    return false;
  }
  const std::string today = Today();
  // SQLITE_TRANSIENT makes SQLite take its own copy of the text.
  sqlite3_bind_text(st.get(), 1, board.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_int(st.get(), 2, value);
  sqlite3_bind_text(st.get(), 3, today.c_str(), -1, SQLITE_TRANSIENT);
  if (sqlite3_step(st.get()) != SQLITE_DONE) {
    engine::Debug::LogError("Leaderboard " + path_ + ": the score could not be kept: " + sqlite3_errmsg(db_));
    return false;
  }
  engine::Storage::Committed();
  return true;
}

std::vector<LeaderboardEntry> LocalLeaderboard::Best(const std::string& board, int limit) {
  std::vector<LeaderboardEntry> out;
  if (!Open(false)) return out;
  // Highest value first, the order the leaderboard panel expects; the limit cuts off the lowest
  // ones.
  Statement st(db_, "SELECT value, posted FROM scores WHERE board = ?1 ORDER BY value DESC LIMIT ?2");
  if (!st) {
    engine::Debug::LogError("Leaderboard " + path_ + " cannot be read: " + sqlite3_errmsg(db_));
    return out;
  }
  sqlite3_bind_text(st.get(), 1, board.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_int(st.get(), 2, limit);
  while (sqlite3_step(st.get()) == SQLITE_ROW) {
    // The text pointer is only valid until the next step, so it is copied into the entry at once;
    // a null date becomes an empty string.
    const unsigned char* posted = sqlite3_column_text(st.get(), 1);
    out.push_back({sqlite3_column_int(st.get(), 0), posted ? reinterpret_cast<const char*>(posted) : ""});
  }
  return out;
}

// A result of 0 can mean an empty board, no file yet or a failed read; a failed prepare is not
// logged here.
int LocalLeaderboard::Count(const std::string& board) {
  if (!Open(false)) return 0;
  Statement st(db_, "SELECT COUNT(*) FROM scores WHERE board = ?1");
  if (!st) return 0;
  sqlite3_bind_text(st.get(), 1, board.c_str(), -1, SQLITE_TRANSIENT);
  return sqlite3_step(st.get()) == SQLITE_ROW ? sqlite3_column_int(st.get(), 0) : 0;
}
