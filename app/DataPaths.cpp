// SPDX-License-Identifier: MIT
#include "app/DataPaths.h"

#include <filesystem>

#include "app/InstallLayout.h"
#include "engine/platform/Storage.h"

#ifndef TOVELIN_DATA_FROM_BINDIR
#error "TOVELIN_DATA_FROM_BINDIR must be defined by the build (cmake/Install.cmake)"
#endif

namespace app {
namespace {

namespace fs = std::filesystem;

// The source tree a build folder was made from, read from the note the build leaves beside its
// programs. The note is never installed, so the program itself holds no path of the machine
// that built it, and an installed copy cannot fall back on a source tree.
std::optional<std::string> SourceTreeDir() {
  static const std::optional<std::string> dir = []() -> std::optional<std::string> {
    const fs::path exeDir = ExecutableDirectory();
    if (exeDir.empty()) return std::nullopt;
    auto text = engine::Storage::ReadAllText((exeDir / kSourceTreeNote).string());
    if (!text) return std::nullopt;
    while (!text->empty() && (text->back() == '\n' || text->back() == '\r')) text->pop_back();
    std::error_code ec;
    if (text->empty() || !fs::is_directory(*text, ec)) return std::nullopt;
    return text;
  }();
  return dir;
}

// Neither installed nor in a build folder: the place an installed game's data would be, so
// that the start-up check names the folder that is missing.
std::string ExpectedDataDir() {
  return (ExecutableDirectory() / TOVELIN_DATA_FROM_BINDIR).lexically_normal().string();
}

}  // namespace

std::optional<std::string> InstalledDataDir() {
  // Looked up once: the executable does not move while it runs.
  static const std::optional<std::string> dir = [] {
    auto found = InstalledDataDirectory(ExecutableDirectory(), TOVELIN_DATA_FROM_BINDIR);
    return found ? std::optional<std::string>(found->string()) : std::nullopt;
  }();
  return dir;
}

std::string DefaultAssetsDir() {
  if (auto installed = InstalledDataDir()) return *installed;
  if (auto tree = SourceTreeDir()) return *tree + "/assets";
  return ExpectedDataDir();
}

std::string DefaultResourcesDir() {
  if (auto installed = InstalledDataDir()) return *installed;
  if (auto tree = SourceTreeDir()) return *tree + "/resources";
  return ExpectedDataDir();
}

}  // namespace app
