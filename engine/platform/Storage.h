#pragma once
// The application's private data directory and whole-file access inside it.
// Paths handed to these functions are full paths (callers join the directory themselves,
// as in DataDirectory() + "/PlayerPrefs.txt").
#include <optional>
#include <string>
#include <string_view>

namespace engine::Storage {

// Defaults to $XDG_DATA_HOME/tovelin, else $HOME/.local/share/tovelin. Created on demand.
// Changing it closes the engine preference store so the next use opens the new one.
void SetDataDirectory(std::string dir);
const std::string& DataDirectory();
// Creates the directory (and parents); false if that fails.
bool EnsureDataDirectory();

bool FileExists(const std::string& path);
std::optional<std::string> ReadAllText(const std::string& path);
// Create or truncate, then write. False when the file cannot be opened or written.
bool WriteAllText(const std::string& path, std::string_view text);
// Writes beside the target, syncs, then renames over it: a reader sees the old file or the
// new one, never a part-written file, even if the process dies in between.
bool WriteAllTextAtomic(const std::string& path, std::string_view text);
bool DeleteFile(const std::string& path);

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
