// SPDX-License-Identifier: MIT
#pragma once
// The fixture of the window tests: a real SDL window backend in this process, on SDL's dummy
// video driver unless the environment names another. The suite is named `window` as the
// window tests are (sanitized runs leave these out, as SDL keeps a little memory of the sound
// worker's thread to the end). A test calls Open with the window it wants.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/backend/SdlBackend.h"
#include "engine/core/Engine.h"
#include "engine/platform/Storage.h"
#include "tests/support/SourceTree.h"
#include "tests/support/TempDir.h"

class window : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::Storage::SetDataDirectory(data_.path());
    // The dummy video driver's window never has focus, and SDL holds pad input back from a
    // window without it.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  }
  void TearDown() override { engine_.reset(); }
  // False when no window can be made here.
  bool Open(engine::WindowOptions options = {}) {
    auto backend = std::make_unique<engine::SdlBackend>(options);
    if (!backend->ok()) return false;
    backend_ = backend.get();
    engine::EngineConfig config;
    config.assetsDir = testing_support::SourceAssets();
    engine_ = std::make_unique<engine::Engine>(config, std::move(backend));
    return true;
  }
  // Events polled in a frame count from the next one.
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) engine_->Step();
  }

  testing_support::TempDir data_;
  std::unique_ptr<engine::Engine> engine_;
  engine::SdlBackend* backend_ = nullptr;  // owned by the engine
};
