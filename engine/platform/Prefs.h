// SPDX-License-Identifier: MIT
#pragma once
// The engine's key/value preference store of integers, kept in SQLite in the data directory.
// Every set is its own committed transaction: a value set just before the process is killed
// is there after a restart. Main thread only.
//
// Values are read from the file once and then remembered (writes update what is remembered):
// while the store is open, this process is taken to be the file's only writer.
//
// When the database cannot be opened or written (another process holds its lock past the
// busy timeout, a full disk), the error is logged with SQLite's reason, the change is kept in
// memory (reads see it) and every later write tries again, saving what was kept first.
#include <string>

namespace engine::Prefs {

int GetInt(const std::string& key, int defaultValue = 0);
void SetInt(const std::string& key, int value);
bool HasKey(const std::string& key);
void DeleteKey(const std::string& key);
void DeleteAll();
// How long a statement waits for a lock another process holds (default 3 s).
void SetBusyTimeout(int milliseconds);
// True when every change so far has reached the database.
bool AllSaved();
// Closes the database (reopened on next use). Called when the data directory changes;
// changes still unsaved then are dropped, with an error in the log.
void Close();

}  // namespace engine::Prefs
