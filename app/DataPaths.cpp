#include "app/DataPaths.h"

#include "app/InstallLayout.h"

#ifndef TOVELIN_SOURCE_DIR
#error "TOVELIN_SOURCE_DIR must be defined by the build"
#endif
#ifndef TOVELIN_DATA_FROM_BINDIR
#error "TOVELIN_DATA_FROM_BINDIR must be defined by the build (cmake/Install.cmake)"
#endif

namespace app {

std::optional<std::string> InstalledDataDir() {
  // Looked up once: the executable does not move while it runs.
  static const std::optional<std::string> dir = [] {
    auto found = InstalledDataDirectory(ExecutableDirectory(), TOVELIN_DATA_FROM_BINDIR);
    return found ? std::optional<std::string>(found->string()) : std::nullopt;
  }();
  return dir;
}

// A program run from its build folder reads the data of the source tree it was built from.
std::string DefaultAssetsDir() {
  if (auto installed = InstalledDataDir()) return *installed;
  return std::string(TOVELIN_SOURCE_DIR) + "/assets";
}

std::string DefaultResourcesDir() {
  if (auto installed = InstalledDataDir()) return *installed;
  return std::string(TOVELIN_SOURCE_DIR) + "/resources";
}

}  // namespace app
