// SPDX-License-Identifier: MIT
#pragma once
// A headless engine for tests, with a fresh data directory that is removed afterwards, or with
// a data directory the test keeps (a second engine over it is the game's next start).
#include <memory>
#include <string>

#include "engine/backend/HeadlessBackend.h"
#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "engine/platform/Storage.h"
#include "tests/support/TempDir.h"

namespace testing_support {

class TestEngine {
 public:
  explicit TestEngine(uint64_t seed = 1, const std::string& dataDir = {});
  ~TestEngine();
  engine::Engine& operator*() { return *engine_; }
  engine::Engine* operator->() { return engine_.get(); }
  engine::Engine& get() { return *engine_; }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine_->Step();
  }
  const std::string& dataDir() const { return dataDir_; }

 private:
  TempDir data_;
  std::string dataDir_;
  std::string previousDataDir_;
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace testing_support
