// SPDX-License-Identifier: MIT
#include "engine/platform/Prefs.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "engine/platform/Log.h"
#include "engine/platform/SaveSteps.h"
#include "engine/platform/Storage.h"

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;
using Change = Prefs::Change;

// Long enough for another process's short transaction (a backup tool) to end; short enough
// that a stuck lock does not freeze the game for long.
constexpr int kDefaultBusyTimeoutMs = 3000;
// A read or an open that failed is not tried again sooner: each try may wait the whole busy
// timeout, and the game reads some values every frame.
constexpr auto kReadRetryPause = std::chrono::seconds(2);
constexpr auto kWriteRetryPause = std::chrono::seconds(1);
constexpr int kFailingReadWaitMs = 50;

std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
  std::int64_t sum = 0;
  if (__builtin_add_overflow(a, b, &sum))
    return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
  return sum;
}

// Amounts (a wallet) never go below 0: a negative value left by an older build counts as 0.
std::int64_t AddToAmount(std::int64_t stored, std::int64_t amount) {
  return std::max<std::int64_t>(0, SaturatingAdd(std::max<std::int64_t>(0, stored), amount));
}

// One transaction's worth of changes; `clearAll` (DeleteAll) comes before them.
struct Batch {
  bool clearAll = false;
  std::vector<Change> changes;
};

struct PrefsDb {
  sqlite3* db = nullptr;
  sqlite3_stmt* get = nullptr;
  sqlite3_stmt* set = nullptr;
  sqlite3_stmt* erase = nullptr;
  bool openFailed = false;
  Clock::time_point openFailedAt{};
  Clock::time_point lastWriteTry{};
  int busyTimeoutMs = kDefaultBusyTimeoutMs;
  // Changes that have not reached the database yet, oldest first.
  std::vector<Batch> pending;
  // What the database holds, as far as this process has read or written it (nullopt: no
  // such key).
  std::unordered_map<std::string, std::optional<std::int64_t>> known;
  // Keys whose last read failed, and when; and when the last read of any key failed.
  std::unordered_map<std::string, Clock::time_point> unreadable;
  std::optional<Clock::time_point> readFailedAt;
  std::string lastError;

  ~PrefsDb() { CloseDb(); }

  void CloseDb() {
    for (sqlite3_stmt* st : {get, set, erase})
      if (st) sqlite3_finalize(st);
    if (db) sqlite3_close(db);
    get = set = erase = nullptr;
    db = nullptr;
    openFailed = false;
    known.clear();
    unreadable.clear();
    readFailedAt.reset();
  }

  std::string Reason() const { return db ? sqlite3_errmsg(db) : "out of memory"; }

  bool Fail(const std::string& path, const std::string& reason) {
    lastError = reason;
    Debug::LogError("Engine preferences could not be opened: " + path + ": " + reason +
                    (pending.empty() ? "" : "; changes are kept in memory and saved at the next try"));
    CloseDb();
    openFailed = true;
    openFailedAt = Clock::now();
    return false;
  }

  bool Open(bool retry, int waitMs = -1) {
    if (db) return true;
    if (openFailed && !retry && Clock::now() - openFailedAt < kReadRetryPause) return false;
    Storage::EnsureDataDirectory();
    const std::string path = Storage::DataDirectory() + "/engine-prefs.sqlite";
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) return Fail(path, Reason());
    // Before anything touches the file: every step below may meet another process's lock.
    sqlite3_busy_timeout(db, waitMs >= 0 ? waitMs : busyTimeoutMs);
    // FULL sync: a committed transaction is on disk before Commit returns.
    if (sqlite3_exec(db, Storage::DatabasePragmas(), nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, value INTEGER NOT NULL)", nullptr,
                     nullptr, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &get, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db,
                           "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
                           "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                           -1, &set, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db, "DELETE FROM prefs WHERE key = ?1", -1, &erase, nullptr) != SQLITE_OK) {
      return Fail(path, Reason());
    }
    sqlite3_busy_timeout(db, busyTimeoutMs);
    openFailed = false;
    return true;
  }

  bool Exec(const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    lastError = Reason();
    return false;
  }

  // One statement of a transaction; false (with the reason kept) if it did not finish.
  bool Step(sqlite3_stmt* st) {
    const int rc = sqlite3_step(st);
    const bool ok = rc == SQLITE_DONE || rc == SQLITE_ROW;
    if (!ok) lastError = Reason();
    return ok;
  }

  // The stored value of `key` read on the open database: a real number reads rounded, text
  // or a blob (no build of the game writes them) as absent.
  std::optional<std::optional<std::int64_t>> Select(const std::string& key) {
    sqlite3_reset(get);
    sqlite3_bind_text(get, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    const int rc = sqlite3_step(get);
    std::optional<std::optional<std::int64_t>> result;
    if (rc == SQLITE_DONE) {
      result.emplace(std::nullopt);
    } else if (rc == SQLITE_ROW) {
      switch (sqlite3_column_type(get, 0)) {
        case SQLITE_INTEGER: result.emplace(sqlite3_column_int64(get, 0)); break;
        case SQLITE_FLOAT: {
          const double d = sqlite3_column_double(get, 0);
          constexpr double kLimit = 9.2e18;
          result.emplace(std::isfinite(d) ? static_cast<std::int64_t>(std::llround(std::clamp(d, -kLimit, kLimit)))
                                          : std::int64_t{0});
          break;
        }
        default:
          Debug::LogWarning("Engine preference " + key + " holds no number; read as absent");
          result.emplace(std::nullopt);
      }
    } else {
      lastError = Reason();
    }
    sqlite3_reset(get);
    return result;
  }

  bool Upsert(const std::string& key, std::int64_t value) {
    sqlite3_reset(set);
    sqlite3_bind_text(set, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(set, 2, value);
    const bool ok = Step(set);
    sqlite3_reset(set);
    return ok;
  }

  bool Delete(const std::string& key) {
    sqlite3_reset(erase);
    sqlite3_bind_text(erase, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    const bool ok = Step(erase);
    sqlite3_reset(erase);
    return ok;
  }

  // The one place the engine store commits: the whole batch in one transaction, or none of it.
  bool CommitBatch(const Batch& batch) {
    SaveSteps::Step("engine store: begin");
    if (!Exec("BEGIN IMMEDIATE")) return false;
    std::unordered_map<std::string, std::optional<std::int64_t>> written;
    bool ok = !batch.clearAll || Exec("DELETE FROM prefs");
    for (const Change& c : batch.changes) {
      if (!ok) break;
      switch (c.op) {
        case Change::Op::Set: ok = Upsert(c.key, c.value); written[c.key] = c.value; break;
        case Change::Op::Erase: ok = Delete(c.key); written[c.key] = std::nullopt; break;
        case Change::Op::Add: {
          // Read inside the transaction: the sum is right whatever this process saw before.
          auto now = Select(c.key);
          ok = now.has_value();
          if (!ok) break;
          const std::int64_t sum = AddToAmount(now->value_or(0), c.value);
          ok = Upsert(c.key, sum);
          written[c.key] = sum;
          break;
        }
      }
    }
    SaveSteps::Step("engine store: before commit");
    if (!ok || !Exec("COMMIT")) {
      const std::string why = lastError;
      sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
      lastError = why;
      Debug::LogError("Engine preferences could not be saved: " + why);
      return false;
    }
    SaveSteps::Committed("engine store");
    if (batch.clearAll) known.clear();
    for (auto& [key, value] : written) {
      known.insert_or_assign(key, value);
      unreadable.erase(key);
    }
    lastError.clear();
    return true;
  }

  // Writes what is pending, oldest first; what fails stays pending for the next write.
  bool WritePending() {
    lastWriteTry = Clock::now();
    if (pending.empty()) return true;
    if (!Open(/*retry=*/true)) return false;
    while (!pending.empty()) {
      if (!CommitBatch(pending.front())) return false;
      pending.erase(pending.begin());
    }
    return true;
  }

  // The value in the database as far as is known, reading it when it is not.
  Prefs::Lookup Stored(const std::string& key) {
    if (auto it = known.find(key); it != known.end())
      return it->second ? Prefs::Lookup{Prefs::Found::Value, *it->second} : Prefs::Lookup{};
    // After a failed read, every read waits a while before the store is asked again: each
    // try may wait the whole busy timeout, and a start reads dozens of keys.
    if (readFailedAt && Clock::now() - *readFailedAt < kReadRetryPause) {
      unreadable.try_emplace(key, Clock::now());
      return {Prefs::Found::Unreadable, 0};
    }
    std::optional<std::optional<std::int64_t>> read;
    // The first read that meets a lock waits the whole busy timeout, twice (a lock another
    // process held for most of the first wait has often gone by the second); once reads are
    // failing, each later try waits only a moment, since the game reads on the frame.
    const bool failing = readFailedAt.has_value();
    const int wait = failing ? kFailingReadWaitMs : busyTimeoutMs;
    if (db) sqlite3_busy_timeout(db, wait);
    if (Open(/*retry=*/false, wait)) {
      read = Select(key);
      if (!read && !failing) read = Select(key);
    }
    if (db) sqlite3_busy_timeout(db, busyTimeoutMs);
    if (!read) {
      readFailedAt = Clock::now();
      if (!unreadable.contains(key))
        Debug::LogError("Engine preference " + key + " could not be read: " +
                        (lastError.empty() ? std::string("the store cannot be opened") : lastError) +
                        "; nothing is built on it until it can be");
      unreadable.insert_or_assign(key, Clock::now());
      return {Prefs::Found::Unreadable, 0};
    }
    unreadable.erase(key);
    readFailedAt.reset();
    known.insert_or_assign(key, *read);
    return *read ? Prefs::Lookup{Prefs::Found::Value, **read} : Prefs::Lookup{};
  }

  // A read sees the database with the pending changes on top, in order.
  Prefs::Lookup Read(const std::string& key) {
    size_t first = 0;
    for (size_t i = pending.size(); i-- > 0;)
      if (pending[i].clearAll) {
        first = i;
        break;
      }
    Prefs::Lookup v = (!pending.empty() && pending[first].clearAll) ? Prefs::Lookup{} : Stored(key);
    for (size_t i = first; i < pending.size(); ++i) {
      for (const Change& c : pending[i].changes) {
        if (c.key != key) continue;
        switch (c.op) {
          case Change::Op::Set: v = {Prefs::Found::Value, c.value}; break;
          case Change::Op::Erase: v = {}; break;
          case Change::Op::Add:
            if (v.ok()) v = {Prefs::Found::Value, AddToAmount(v.valueOr(0), c.value)};
            break;
        }
      }
    }
    return v;
  }

  bool Commit(Batch batch) {
    pending.push_back(std::move(batch));
    return WritePending();
  }
};

PrefsDb& Db() {
  static PrefsDb db;
  return db;
}

int ClampToInt(std::int64_t v) {
  return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

Prefs::Lookup Prefs::Find(const std::string& key) { return Db().Read(key); }

int Prefs::GetInt(const std::string& key, int defaultValue) {
  const Lookup v = Find(key);
  return v.found == Found::Value ? ClampToInt(v.value) : defaultValue;
}

std::int64_t Prefs::GetLong(const std::string& key, std::int64_t defaultValue) { return Find(key).valueOr(defaultValue); }

bool Prefs::HasKey(const std::string& key) { return Find(key).found == Found::Value; }

void Prefs::SetInt(const std::string& key, int value) { Commit({Change::Set(key, value)}); }
void Prefs::SetLong(const std::string& key, std::int64_t value) { Commit({Change::Set(key, value)}); }
void Prefs::DeleteKey(const std::string& key) { Commit({Change::Erase(key)}); }

void Prefs::DeleteAll() {
  PrefsDb& d = Db();
  d.pending.clear();
  d.Commit(Batch{true, {}});
}

bool Prefs::Commit(std::vector<Change> changes) { return Db().Commit(Batch{false, std::move(changes)}); }

bool Prefs::Retry(bool now) {
  PrefsDb& d = Db();
  if (d.pending.empty()) return true;
  if (!now && Clock::now() - d.lastWriteTry < kWriteRetryPause) return false;
  return d.WritePending();
}

bool Prefs::SaveBeforeExit(int waitMs) {
  PrefsDb& d = Db();
  if (d.pending.empty()) return true;
  const int kept = d.busyTimeoutMs;
  SetBusyTimeout(waitMs);
  const bool ok = d.WritePending();
  SetBusyTimeout(kept);
  if (!ok)
    Debug::LogError("Engine preferences: " + std::to_string(d.pending.size()) +
                    " change(s) could not be saved before the end of the run: " + d.lastError);
  return ok;
}

void Prefs::SetBusyTimeout(int milliseconds) {
  PrefsDb& d = Db();
  d.busyTimeoutMs = milliseconds;
  if (d.db) sqlite3_busy_timeout(d.db, milliseconds);
}

bool Prefs::AllSaved() { return Db().pending.empty(); }

bool Prefs::ReadsFailed() { return !Db().unreadable.empty(); }

const std::string& Prefs::LastError() { return Db().lastError; }

void Prefs::Close() {
  PrefsDb& d = Db();
  // Changing the data directory (or a test) closes the store; what never reached the old
  // database belongs to it, not to the next one.
  if (!d.pending.empty())
    Debug::LogError("Engine preferences closed with " + std::to_string(d.pending.size()) + " change(s) unsaved");
  d.pending.clear();
  d.lastError.clear();
  d.CloseDb();
}

}  // namespace engine
