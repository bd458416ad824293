// SPDX-License-Identifier: MIT
#pragma once
// What the engine needs from the machine: events, an audio device, and a place to show the
// frame. Two implementations: the SDL window and the headless runner.
#include <functional>
#include <memory>

namespace engine {

class Engine;
class AudioDevice;

class Backend {
 public:
  virtual ~Backend() = default;
  // Called once at the end of the engine's constructor; subsystems exist.
  virtual void Init(Engine& engine) = 0;
  // Start of each frame: queue this frame's events into engine.input().
  virtual void PollEvents(Engine& engine) = 0;
  // End of each frame: show it (window) or do nothing / render on request (headless).
  virtual void Present(Engine& engine) = 0;
  // Made before Init; a machine without sound gets a silent device.
  virtual std::unique_ptr<AudioDevice> CreateAudioDevice() = 0;
  virtual bool IsHeadless() const = 0;
  // The game has the input focus (a window backend loses it to other windows).
  virtual bool HasFocus() const { return true; }

  // Full screen (the desktop's size) or a window. The headless backend only remembers it.
  virtual void SetFullscreen(bool fullscreen) = 0;
  virtual bool fullscreen() const = 0;
  // Told of every change of full screen, whoever made it (the settings, or F11 in the window).
  std::function<void(bool)> fullscreenChanged;
};

}  // namespace engine
