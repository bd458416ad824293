// SPDX-License-Identifier: MIT
#include "tests/support/TestEngine.h"

#include <cstdlib>

#include "tests/support/SourceTree.h"

namespace testing_support {

// Runs an engine on the headless backend over its own temporary data directory, or over the given
// one. The data directory is process-wide, so it is switched before the engine is built and put
// back when this object dies.
TestEngine::TestEngine(uint64_t seed, const std::string& dataDir) : dataDir_(dataDir.empty() ? data_.path() : dataDir) {
  // The last argument 0 keeps a driver already set in the environment.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  engine::LogSystem::SetQuiet(true);
  previousDataDir_ = engine::Storage::DataDirectory();
  engine::Storage::SetDataDirectory(dataDir_);
  engine::EngineConfig config;
  config.seed = seed;
  config.assetsDir = SourceAssets();
  engine_ = std::make_unique<engine::Engine>(config, std::make_unique<engine::HeadlessBackend>());
}

TestEngine::~TestEngine() {
  // Destroyed by hand because members outlive the destructor's body: otherwise the engine would
  // shut down with the previous data directory already back in place.
  engine_.reset();
  engine::Storage::SetDataDirectory(previousDataDir_);
}

}  // namespace testing_support
