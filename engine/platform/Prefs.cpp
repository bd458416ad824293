#include "engine/platform/Prefs.h"

#include <sqlite3.h>

#include "engine/platform/Log.h"
#include "engine/platform/Storage.h"

namespace engine {
namespace {

struct PrefsDb {
  sqlite3* db = nullptr;
  sqlite3_stmt* get = nullptr;
  sqlite3_stmt* set = nullptr;
  bool failed = false;  // opening failed once: keep working in memory-less mode, log once

  ~PrefsDb() { CloseDb(); }

  void CloseDb() {
    if (get) sqlite3_finalize(get);
    if (set) sqlite3_finalize(set);
    if (db) sqlite3_close(db);
    get = set = nullptr;
    db = nullptr;
    failed = false;
  }

  bool Open() {
    if (db) return true;
    if (failed) return false;
    Storage::EnsureDataDirectory();
    std::string path = Storage::DataDirectory() + "/engine-prefs.sqlite";
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
      Debug::LogError("Engine preferences could not be opened: " + path);
      sqlite3_close(db);
      db = nullptr;
      failed = true;
      return false;
    }
    sqlite3_busy_timeout(db, 2000);
    // WAL with FULL sync: each autocommit set is on disk before SetInt returns.
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, value INTEGER NOT NULL)",
                 nullptr, nullptr, nullptr);
    sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &get, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
                           "ON CONFLICT(key) DO UPDATE SET value = excluded.value", -1, &set, nullptr);
    if (!get || !set) {
      Debug::LogError("Engine preferences are unusable: " + std::string(sqlite3_errmsg(db)));
      CloseDb();
      failed = true;
      return false;
    }
    return true;
  }

  void Exec(const char* sql, const std::string* key) {
    if (!Open()) return;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) return;
    if (key) sqlite3_bind_text(st, 1, key->c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(st);
    sqlite3_finalize(st);
  }
};

PrefsDb& Db() {
  static PrefsDb db;
  return db;
}

}  // namespace

int Prefs::GetInt(const std::string& key, int defaultValue) {
  PrefsDb& d = Db();
  if (!d.Open()) return defaultValue;
  sqlite3_reset(d.get);
  sqlite3_bind_text(d.get, 1, key.c_str(), -1, SQLITE_TRANSIENT);
  int result = defaultValue;
  if (sqlite3_step(d.get) == SQLITE_ROW) result = sqlite3_column_int(d.get, 0);
  sqlite3_reset(d.get);
  return result;
}

void Prefs::SetInt(const std::string& key, int value) {
  PrefsDb& d = Db();
  if (!d.Open()) return;
  sqlite3_reset(d.set);
  sqlite3_bind_text(d.set, 1, key.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_int(d.set, 2, value);
  if (sqlite3_step(d.set) != SQLITE_DONE) {
    Debug::LogError("Engine preference could not be saved: " + key);
  }
  sqlite3_reset(d.set);
}

bool Prefs::HasKey(const std::string& key) {
  PrefsDb& d = Db();
  if (!d.Open()) return false;
  sqlite3_reset(d.get);
  sqlite3_bind_text(d.get, 1, key.c_str(), -1, SQLITE_TRANSIENT);
  bool found = sqlite3_step(d.get) == SQLITE_ROW;
  sqlite3_reset(d.get);
  return found;
}

void Prefs::DeleteKey(const std::string& key) { Db().Exec("DELETE FROM prefs WHERE key = ?1", &key); }
void Prefs::DeleteAll() { Db().Exec("DELETE FROM prefs", nullptr); }
void Prefs::Close() { Db().CloseDb(); }

}  // namespace engine
