// SPDX-License-Identifier: MIT
#pragma once
// The application's private data directory and whole-file access inside it.
// Paths handed to these functions are full paths (callers join the directory themselves,
// as in DataDirectory() + "/PlayerPrefs.txt").
#include <optional>
#include <string>
#include <string_view>

namespace engine::Storage {

// The saves: $XDG_DATA_HOME/tovelin, else $HOME/.local/share/tovelin. Created on demand.
// Setting it puts the cache and state folders below in the same folder (as `--data-dir` and
// the tests want: one folder holds everything), and closes the engine preference store so the
// next use opens the new one.
void SetDataDirectory(std::string dir);
const std::string& DataDirectory();
// What can be rebuilt (the art and sound caches): $XDG_CACHE_HOME/tovelin, else
// $HOME/.cache/tovelin, unless SetDataDirectory was called.
const std::string& CacheDirectory();
// The log: $XDG_STATE_HOME/tovelin, else $HOME/.local/state/tovelin, unless SetDataDirectory
// was called. Neither folder is made here: their users make them.
const std::string& StateDirectory();
// Creates the directory (and parents); false if that fails.
bool EnsureDataDirectory();

// A regular file (or a link to one) is at `path`.
bool FileExists(const std::string& path);
// Anything at all is at `path`: a file, a directory, a link (even a broken one).
bool PathExists(const std::string& path);
// The whole file, or nullopt when it cannot be opened or a read fails part-way (a half-read
// file is never handed out as if it were whole). `whyNot`, when given, receives the reason.
std::optional<std::string> ReadAllText(const std::string& path, std::string* whyNot = nullptr);
// Create or truncate, then write. False when the file cannot be opened or written.
bool WriteAllText(const std::string& path, std::string_view text);
// Writes a new file of a unique name beside the target, syncs, then renames it over the
// target: a reader sees the old file or the new one, never a part-written file, even if the
// process dies in between. Temporary files of earlier writes to the same target that died
// half-way (untouched for a minute) are removed; nothing else beside the target is touched.
bool WriteAllTextAtomic(const std::string& path, std::string_view text, std::string* whyNot = nullptr);
bool DeleteFile(const std::string& path);
// Renames `path` to `path` + `suffix`, or, when that name is taken, to the first free one of
// `path` + `suffix` + ".1", ".2", ...: nothing that is already there is replaced. Returns the
// new path, or nullopt (with the reason in `whyNot`) when the file could not be moved.
std::optional<std::string> MoveAside(const std::string& path, std::string_view suffix, std::string* whyNot = nullptr);

// A save has just reached the file system. Where the files live in memory first (a web page),
// this has the data directory copied to lasting storage. The writes above call it on success
// themselves; a store that writes on its own (SQLite) calls it after each commit.
void Committed();
// The SQLite settings every game database runs right after it opens. The desktop journals
// ahead (WAL); a web page keeps a rollback journal under an exclusive lock, so that a copy of
// the folder taken between two saves never holds a database and its journal out of step.
const char* DatabasePragmas();

}  // namespace engine::Storage

namespace engine::Resources {
// The resource root (default: "resources" next to the source tree, overridable).
void SetRoot(std::string root);
const std::string& Root();
// "MapData/config_aim_data" reads <root>/MapData/config_aim_data.txt. Names with ".." parts or a
// leading '/' are refused (resources never leave the root).
std::optional<std::string> LoadText(std::string_view name);
}  // namespace engine::Resources

namespace engine::Device {
// A random identifier made on first use, stored in the data directory, stable across runs.
const std::string& UniqueIdentifier();
}  // namespace engine::Device
