// SPDX-License-Identifier: MIT
#pragma once
// No window: frames are stepped as fast as the caller likes, input comes from scripts or
// tests (queued into engine.input() in drawable pixels, or at world positions through
// Camera::WorldToScreenPoint), sound goes to a recording device, and a frame can be
// software-rendered on request.
#include <memory>

#include "engine/backend/Backend.h"

namespace engine {

class HeadlessBackend final : public Backend {
 public:
  // The virtual screen the game is laid out for (drawable pixels).
  explicit HeadlessBackend(int width = 540, int height = 960) : width_(width), height_(height) {}
  void Init(Engine& engine) override;
  void PollEvents(Engine&) override {}
  void Present(Engine&) override {}
  std::unique_ptr<AudioDevice> CreateAudioDevice() override;
  bool IsHeadless() const override { return true; }
  void SetFullscreen(bool fullscreen) override {
    if (fullscreen == fullscreen_) return;
    fullscreen_ = fullscreen;
    if (fullscreenChanged) fullscreenChanged(fullscreen);
  }
  bool fullscreen() const override { return fullscreen_; }

 private:
  int width_, height_;
  bool fullscreen_ = false;
};

}  // namespace engine
