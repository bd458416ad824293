// SPDX-License-Identifier: MIT
#include "app/InstallLayout.h"

#include <SDL.h>

#include <system_error>

namespace app {

namespace fs = std::filesystem;

fs::path ExecutableDirectory() {
  // SDL reads /proc/self/exe on Linux and knows the other systems' ways; it needs no SDL_Init.
  char* base = SDL_GetBasePath();
  if (!base) return {};
  fs::path dir(base);
  SDL_free(base);
  return dir;
}

std::optional<fs::path> InstalledDataDirectory(const fs::path& exeDir, const fs::path& relative) {
  if (exeDir.empty()) return std::nullopt;
  const fs::path dir = (exeDir / relative).lexically_normal();
  std::error_code ec;
  // Both the art and the tables must be there: a stray share/tovelin holding only one of them
  // (a cache, a half-removed copy) is not an installed game.
  if (!fs::is_directory(dir / "art", ec) || !fs::is_directory(dir / "MapData", ec)) return std::nullopt;
  // lexically_normal keeps the trailing separator of a folder path; drop it for tidy logs.
  if (!dir.has_filename()) return dir.parent_path();
  return dir;
}

}  // namespace app
