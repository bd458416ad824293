#pragma once
// The engine's key/value preference store of integers, kept in SQLite in the data directory.
// Every set is its own committed transaction: a value set just before the process is killed
// is there after a restart. Main thread only.
#include <string>

namespace engine::Prefs {

int GetInt(const std::string& key, int defaultValue = 0);
void SetInt(const std::string& key, int value);
bool HasKey(const std::string& key);
void DeleteKey(const std::string& key);
void DeleteAll();
// Closes the database (reopened on next use). Called when the data directory changes.
void Close();

}  // namespace engine::Prefs
