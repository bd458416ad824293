// SPDX-License-Identifier: MIT
#pragma once
// The engine's key/value preference store of integers (64-bit), kept in SQLite in the data
// directory. Main thread only.
//
// Saving: every set is its own committed transaction, and Commit() makes several changes one
// transaction (a purchase takes the price and gives the character, or neither): a change
// committed just before the process is killed is there after a restart, one cut short is not
// there at all. The transaction is CommitBatch in Prefs.cpp; SaveSteps::Committed follows it.
//
// Values are read from the file once and then remembered (writes update what is remembered):
// while the store is open, this process is taken to be the file's only writer (the game holds
// the save folder's lock while it runs).
//
// When the database cannot be opened, read or written (another process holds its lock past
// the busy timeout, a full disk, a read-only folder), the error is logged with SQLite's
// reason. A change is then kept in memory (reads see it) and tried again, with the changes
// kept before it and in the same order, at every later write, at Retry() and at
// SaveBeforeExit(). A read that fails is tried again at once, then reported: Find() says
// Unreadable rather than absent, and the convenience getters return their default while
// ReadsFailed() stays true, so a caller can refuse to build a write on that default.
#include <cstdint>
#include <string>
#include <vector>

namespace engine::Prefs {

enum class Found { Value, Absent, Unreadable };
struct Lookup {
  Found found = Found::Absent;
  std::int64_t value = 0;
  bool ok() const { return found != Found::Unreadable; }
  std::int64_t valueOr(std::int64_t d) const { return found == Found::Value ? value : d; }
};
// The value as this process sees it (changes not yet saved included). A value stored as a
// real number reads as that number rounded; one stored as text or blob reads as absent.
Lookup Find(const std::string& key);

// The value clamped into an int, or `defaultValue` when absent or unreadable.
int GetInt(const std::string& key, int defaultValue = 0);
std::int64_t GetLong(const std::string& key, std::int64_t defaultValue = 0);
void SetInt(const std::string& key, int value);
void SetLong(const std::string& key, std::int64_t value);
bool HasKey(const std::string& key);
void DeleteKey(const std::string& key);
void DeleteAll();

struct Change {
  enum class Op { Set, Add, Erase };
  Op op = Op::Set;
  std::string key;
  // Set: the value. Add: an amount added to an amount (a wallet): a stored value below 0
  // counts as 0, and the sum saturates at 0 and at the int64 limit.
  std::int64_t value = 0;
  static Change Set(std::string k, std::int64_t v) { return {Op::Set, std::move(k), v}; }
  static Change Add(std::string k, std::int64_t v) { return {Op::Add, std::move(k), v}; }
  static Change Erase(std::string k) { return {Op::Erase, std::move(k), 0}; }
};
// The changes as one transaction; an Add works on the value in the database at that moment,
// so it is right even when this process could not read the value first. True when it (and
// everything kept before it) reached the database; false: kept in memory, as above.
bool Commit(std::vector<Change> changes);

// Tries again to save what is kept (at most once a second unless `now`); true when all is saved.
bool Retry(bool now = false);
// At the end of a run: one last try, waiting up to `waitMs` for a lock. True when all is saved.
bool SaveBeforeExit(int waitMs = 5000);

// How long a statement waits for a lock another process holds (default 3 s).
void SetBusyTimeout(int milliseconds);
// True when every change so far has reached the database.
bool AllSaved();
// True while some value could not be read (Find said Unreadable and no read has succeeded since).
bool ReadsFailed();
// SQLite's reason for the last failure, or "".
const std::string& LastError();
// Closes the database (reopened on next use). Called when the data directory changes;
// changes still unsaved then are dropped, with an error in the log.
void Close();

}  // namespace engine::Prefs
