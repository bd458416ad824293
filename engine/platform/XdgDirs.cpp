// SPDX-License-Identifier: MIT
#include "engine/platform/XdgDirs.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace engine::Xdg {

namespace fs = std::filesystem;

// Picks per-user base folders from the environment and carries old files over to them.
// MoveOldFiles walks a fixed table of names, passes over those whose two folders coincide, and
// hands the rest one at a time to MoveOne. A failure becomes text in the notes and the loop goes
// on to the next item. No state is kept between calls.
std::string BaseDirectory(const char* variable, const char* homeFallback) {
  if (const char* value = std::getenv(variable); value && value[0] == '/') return value;
  if (const char* home = std::getenv("HOME"); home && home[0] == '/') return std::string(home) + "/" + homeFallback;
  return {};
}

namespace {

bool SameFolder(const std::string& a, const std::string& b) {
  std::error_code ec;
  if (fs::equivalent(a, b, ec)) return true;
  // equivalent() reports an error when a folder does not exist yet, so the spelling decides then:
  // "/a/./b" and "/a/b" still count as one.
  return fs::path(a).lexically_normal() == fs::path(b).lexically_normal();
}

// Moves `from` to `to`, which does not exist. A rename when both lie on one file system; else a
// copy that is removed again when it fails part-way, so that only a whole copy replaces the
// original.
bool MoveOne(const fs::path& from, const fs::path& to, std::string& why) {
  std::error_code ec;
  fs::rename(from, to, ec);
  if (!ec) return true;
  // Just a crossing of file systems leads to the copy; after another error the source is left as
  // it was.
  if (ec != std::errc::cross_device_link) {
    why = ec.message();
    return false;
  }
  fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
  if (ec) {
    why = ec.message();
    std::error_code ignored;
    fs::remove_all(to, ignored);
    return false;
  }
  fs::remove_all(from, ec);
  // True with a non-empty `why`: the new copy is complete, so the caller notes both a move and a
  // problem.
  if (ec) why = "copied, but the old one could not be removed: " + ec.message();
  return true;
}

}  // namespace

MoveNotes MoveOldFiles(const std::string& dataDir, const std::string& cacheDir, const std::string& stateDir) {
  MoveNotes notes;
  struct Item {
    const char* name;
    const std::string& to;
    bool rebuildable;
  };
  const Item items[] = {{"art-cache", cacheDir, true},
                        {"sound-cache", cacheDir, true},
                        {"tovelin.log", stateDir, false},
                        {"tovelin.log.1", stateDir, false}};
  for (const Item& item : items) {
    if (dataDir.empty() || item.to.empty() || SameFolder(dataDir, item.to)) continue;
    const fs::path from = fs::path(dataDir) / item.name;
    const fs::path to = fs::path(item.to) / item.name;
    std::error_code ec;
    // symlink_status looks at the link itself, so a dangling link counts as present, here and at
    // the target.
    if (!fs::exists(fs::symlink_status(from, ec))) continue;
    if (fs::exists(fs::symlink_status(to, ec))) {
      if (item.rebuildable) {
        fs::remove_all(from, ec);
        if (ec) notes.problems.push_back(std::string("the old ") + item.name + " in " + dataDir +
                                         " could not be removed: " + ec.message());
      } else {
        notes.problems.push_back(from.string() + " stays: " + to.string() + " is there already");
      }
      continue;
    }
    // An error here is not checked: without the folder the move below fails and gives the reason.
    fs::create_directories(item.to, ec);
    std::string why;
    if (MoveOne(from, to, why)) {
      notes.moved.push_back(std::string(item.name) + " to " + item.to);
      if (!why.empty()) notes.problems.push_back(from.string() + ": " + why);
    } else {
      notes.problems.push_back(from.string() + " could not be moved to " + item.to + ": " + why);
    }
  }
  return notes;
}

}  // namespace engine::Xdg
