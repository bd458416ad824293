#include "engine/platform/Prefs.h"

#include <sqlite3.h>

#include <map>
#include <optional>
#include <unordered_map>

#include "engine/platform/Log.h"
#include "engine/platform/Storage.h"

namespace engine {
namespace {

// Long enough for another process's short transaction (a backup tool, a second copy of the
// game) to end; short enough that a stuck lock does not freeze the game for long.
constexpr int kDefaultBusyTimeoutMs = 3000;

struct PrefsDb {
  sqlite3* db = nullptr;
  sqlite3_stmt* get = nullptr;
  sqlite3_stmt* set = nullptr;
  // The last open failed. Reads do not try again (each try may wait the whole busy timeout,
  // and the game reads every frame); the next write does.
  bool failed = false;
  int busyTimeoutMs = kDefaultBusyTimeoutMs;
  // Writes that have not reached the database yet (nullopt: deleted), replayed in key order
  // once it can be written; reads see them meanwhile. `clearAll`: a DeleteAll comes first.
  std::map<std::string, std::optional<int>> pending;
  bool clearAll = false;
  // What the database holds, as far as this process has read or written it (nullopt: no
  // such key). The game asks for some values every frame; each query of the file would take
  // and drop its locks.
  std::unordered_map<std::string, std::optional<int>> known;

  ~PrefsDb() { CloseDb(); }

  void CloseDb() {
    if (get) sqlite3_finalize(get);
    if (set) sqlite3_finalize(set);
    if (db) sqlite3_close(db);
    get = set = nullptr;
    db = nullptr;
    failed = false;
    known.clear();
  }

  std::string Reason() const { return db ? sqlite3_errmsg(db) : "out of memory"; }

  bool Fail(const std::string& path, const std::string& reason) {
    Debug::LogError("Engine preferences could not be opened: " + path + ": " + reason +
                    (pending.empty() && !clearAll ? "" : "; changes are kept in memory and saved at the next try"));
    CloseDb();
    failed = true;
    return false;
  }

  bool Open(bool retry) {
    if (db) return true;
    if (failed && !retry) return false;
    Storage::EnsureDataDirectory();
    const std::string path = Storage::DataDirectory() + "/engine-prefs.sqlite";
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) return Fail(path, Reason());
    // Before anything touches the file: every step below may meet another process's lock.
    sqlite3_busy_timeout(db, busyTimeoutMs);
    // FULL sync: each autocommit set is on disk before SetInt returns.
    if (sqlite3_exec(db, Storage::DatabasePragmas(), nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, value INTEGER NOT NULL)", nullptr,
                     nullptr, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &get, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db,
                           "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
                           "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                           -1, &set, nullptr) != SQLITE_OK) {
      return Fail(path, Reason());
    }
    failed = false;
    return true;
  }

  // One statement on the open database; false (with the reason logged) if it did not finish.
  bool Run(const char* sql, const std::string* key, std::optional<int> value) {
    sqlite3_stmt* st = nullptr;
    bool ok = sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK;
    if (ok && key) sqlite3_bind_text(st, 1, key->c_str(), -1, SQLITE_TRANSIENT);
    if (ok && value) sqlite3_bind_int(st, 2, *value);
    ok = ok && sqlite3_step(st) == SQLITE_DONE;
    if (!ok)
      Debug::LogError("Engine preference could not be saved" + (key ? ": " + *key : std::string()) + ": " + Reason());
    sqlite3_finalize(st);
    return ok;
  }

  // Writes what is pending, oldest first; what fails stays pending for the next write.
  void WritePending() {
    const size_t before = pending.size() + (clearAll ? 1 : 0);
    WritePendingInOrder();
    if (pending.size() + (clearAll ? 1 : 0) < before) Storage::Committed();
  }

  void WritePendingInOrder() {
    if (!Open(/*retry=*/true)) return;
    if (clearAll) {
      if (!Run("DELETE FROM prefs", nullptr, std::nullopt)) return;
      clearAll = false;
      known.clear();
    }
    for (auto it = pending.begin(); it != pending.end();) {
      const bool ok = it->second ? RunSet(it->first, *it->second)
                                 : Run("DELETE FROM prefs WHERE key = ?1", &it->first, std::nullopt);
      if (!ok) return;
      known.insert_or_assign(it->first, it->second);
      it = pending.erase(it);
    }
  }

  bool RunSet(const std::string& key, int value) {
    sqlite3_reset(set);
    sqlite3_bind_text(set, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(set, 2, value);
    const bool ok = sqlite3_step(set) == SQLITE_DONE;
    if (!ok) Debug::LogError("Engine preference could not be saved: " + key + ": " + Reason());
    sqlite3_reset(set);
    return ok;
  }

  // The value a read sees: a pending write first, then the database.
  std::optional<int> Read(const std::string& key) {
    if (auto it = pending.find(key); it != pending.end()) return it->second;
    if (clearAll) return std::nullopt;
    if (auto it = known.find(key); it != known.end()) return it->second;
    if (!Open(/*retry=*/false)) return std::nullopt;
    sqlite3_reset(get);
    sqlite3_bind_text(get, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    std::optional<int> result;
    const int rc = sqlite3_step(get);
    if (rc == SQLITE_ROW) result = sqlite3_column_int(get, 0);
    sqlite3_reset(get);
    // A read that failed (a lock held too long) is asked again next time.
    if (rc == SQLITE_ROW || rc == SQLITE_DONE) known.insert_or_assign(key, result);
    return result;
  }
};

PrefsDb& Db() {
  static PrefsDb db;
  return db;
}

}  // namespace

int Prefs::GetInt(const std::string& key, int defaultValue) { return Db().Read(key).value_or(defaultValue); }

bool Prefs::HasKey(const std::string& key) { return Db().Read(key).has_value(); }

void Prefs::SetInt(const std::string& key, int value) {
  PrefsDb& d = Db();
  d.pending.insert_or_assign(key, value);
  d.WritePending();
}

void Prefs::DeleteKey(const std::string& key) {
  PrefsDb& d = Db();
  d.pending.insert_or_assign(key, std::nullopt);
  d.WritePending();
}

void Prefs::DeleteAll() {
  PrefsDb& d = Db();
  d.pending.clear();
  d.clearAll = true;
  d.WritePending();
}

void Prefs::SetBusyTimeout(int milliseconds) {
  PrefsDb& d = Db();
  d.busyTimeoutMs = milliseconds;
  if (d.db) sqlite3_busy_timeout(d.db, milliseconds);
}

bool Prefs::AllSaved() { return Db().pending.empty() && !Db().clearAll; }

void Prefs::Close() {
  PrefsDb& d = Db();
  // Changing the data directory (or a test) closes the store; what never reached the old
  // database belongs to it, not to the next one.
  if (!d.pending.empty() || d.clearAll)
    Debug::LogError("Engine preferences closed with " + std::to_string(d.pending.size()) + " change(s) unsaved");
  d.pending.clear();
  d.clearAll = false;
  d.CloseDb();
}

}  // namespace engine
