// SPDX-License-Identifier: MIT
#pragma once
// The game's own typed key/value store, kept in one text file in the data directory:
// "/PlayerPrefs.txt" (plain) or "/AdvancedPlayerPrefs.txt" (enciphered). The whole table lives
// in memory; it is loaded at the first use in the process and written back only by Flush().
// Static: one store per process. Main thread only.
//
// File format: entries joined by " ; ", each "key : value : type" with key and value escaped
// (backslash doubled, then "\;" and "\:"), type one of "System.String", "System.Int32",
// "System.Boolean", "System.Single", "System.Int64". No final line break. Other builds of the
// game read and write the same files, so the format and names never change.
// At load, when both files are there, the newer one (by the time it was last written) is read,
// and the choice is logged; one that holds no entries never hides one that does. Alone, either
// file is read.
#include <cstdint>
#include <optional>
#include <string>

namespace Utilities {

class PlayerPrefs {
 public:
  static constexpr const char* PARAMETERS_SEPERATOR = ";";
  static constexpr const char* KEY_VALUE_SEPERATOR = ":";

  static bool HasKey(const std::string& key);
  // Removes the key; does not mark the table changed.
  static void DeleteKey(const std::string& key);
  // Empties the table; does not mark the table changed.
  static void DeleteAll();

  // Store under `key` with the setter's type, replacing any earlier value; marks the change.
  static void SetString(const std::string& key, const std::string& value);
  static void SetInt(const std::string& key, std::int32_t value);
  static void SetLong(const std::string& key, std::int64_t value);
  static void SetFloat(const std::string& key, float value);
  static void SetBool(const std::string& key, bool value);

  // The text form of the value of any type; nullopt when the key is absent.
  static std::optional<std::string> GetString(const std::string& key);
  // The typed value; 0 / 0 / 0.0 / false when the key is absent. A value of another type is
  // a caller error: it is logged and the type's default is returned; the table is unchanged.
  static std::int32_t GetInt(const std::string& key);
  static std::int64_t GetLong(const std::string& key);
  static float GetFloat(const std::string& key);
  static bool GetBool(const std::string& key);

  // The stored value if present; otherwise `defaultValue` is stored with the getter's type
  // (reaching the file at the next flush) and returned. GetString accepts any type. For the
  // typed getters a value of another type is logged and `defaultValue` returned, the table
  // left unchanged.
  static std::string GetString(const std::string& key, const std::string& defaultValue);
  static std::int32_t GetInt(const std::string& key, std::int32_t defaultValue);
  static std::int64_t GetLong(const std::string& key, std::int64_t defaultValue);
  static float GetFloat(const std::string& key, float defaultValue);
  static bool GetBool(const std::string& key, bool defaultValue);

  // If anything changed since the start of the process, writes the whole table to the file
  // of the current mode and deletes the other one. The new file replaces the old one in one
  // step (written beside it, then renamed over it): a reader sees the old file or the new,
  // never a part-written one. Returns false (and logs) when the file could not be written;
  // the table and the changed mark stay.
  //  - A file that is there but cannot be read (permissions, an I/O error) is never written
  //    over or deleted: every flush of this run returns false and the progress of the run
  //    stays in memory only (CanSave() tells the screens, so the player can be told).
  //  - An enciphered file that does not decipher is moved aside (to
  //    "AdvancedPlayerPrefs.txt.unreadable", or a numbered name beside it), never deleted.
  static bool Flush();
  // False when this run's progress cannot reach the disk (see Flush).
  static bool CanSave();
  // Whether later flushes write the enciphered file.
  static void EnableEncryption(bool enabled);
  // True when the table was loaded from the enciphered file.
  static bool WasReadPlayerPrefsFileEncrypted();

  // Paths of the two files in the current data directory.
  static std::string PlainFilePath();
  static std::string SecureFilePath();

  // Forgets everything in memory; the next use loads from the (possibly new) data directory.
  static void ResetForTests();
};

}  // namespace Utilities
