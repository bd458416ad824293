#pragma once
// A headless engine for tests, with a fresh data directory that is removed afterwards.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/backend/HeadlessBackend.h"
#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "engine/platform/Storage.h"

namespace testing_support {

// A unique temporary directory, deleted when this object dies.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

class TestEngine {
 public:
  explicit TestEngine(uint64_t seed = 1);
  ~TestEngine();
  engine::Engine& operator*() { return *engine_; }
  engine::Engine* operator->() { return engine_.get(); }
  engine::Engine& get() { return *engine_; }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine_->Step();
  }
  const TempDir& dataDir() const { return data_; }

 private:
  TempDir data_;
  std::string previousDataDir_;
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace testing_support
