// SPDX-License-Identifier: MIT
#pragma once
// The per-user folders of the XDG Base Directory rules, and the one-time move of the files an
// older build kept in the data folder to the folders they belong in now.
#include <string>
#include <vector>

namespace engine::Xdg {

// The base folder named by `variable` (XDG_DATA_HOME, XDG_CACHE_HOME, XDG_STATE_HOME) when it
// holds an absolute path; else $HOME/`homeFallback` (".local/share", ".cache", ".local/state").
// A relative value is ignored, as the rules say. Empty when neither gives a folder.
std::string BaseDirectory(const char* variable, const char* homeFallback);

// What MoveOldFiles did, for the log (which may be one of the files moved, so the caller logs
// once it is open).
struct MoveNotes {
  std::vector<std::string> moved;     // "art-cache to /home/p/.cache/tovelin"
  std::vector<std::string> problems;  // what could not be moved, and why; the file stays
};

// Older builds kept the art and sound caches (art-cache/, sound-cache/) and the log
// (tovelin.log, tovelin.log.1) in `dataDir`. Moves each one found there to `cacheDir` or
// `stateDir` (made when missing) when nothing of its name is there yet, by rename, or by copy
// and delete across file systems. Nothing is lost: a log that finds one of its name at the new
// place stays where it is (said in `problems`), a cache is dropped then (the one in use is
// newer, and caches are rebuilt). Does nothing when the folders are one and the same.
MoveNotes MoveOldFiles(const std::string& dataDir, const std::string& cacheDir, const std::string& stateDir);

}  // namespace engine::Xdg
