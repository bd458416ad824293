#include "tests/support/TestEngine.h"

#include <unistd.h>

#include <atomic>

namespace testing_support {

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  auto base = std::filesystem::temp_directory_path() /
              ("tovelin-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(base);
  std::filesystem::create_directories(base);
  path_ = base.string();
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

TestEngine::TestEngine(uint64_t seed) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  engine::LogSystem::SetQuiet(true);
  previousDataDir_ = engine::Storage::DataDirectory();
  engine::Storage::SetDataDirectory(data_.path());
  engine::EngineConfig config;
  config.seed = seed;
  engine_ = std::make_unique<engine::Engine>(config, std::make_unique<engine::HeadlessBackend>());
}

TestEngine::~TestEngine() {
  engine_.reset();
  engine::Storage::SetDataDirectory(previousDataDir_);
}

}  // namespace testing_support
