// SPDX-License-Identifier: MIT
#pragma once
// What the engine needs from the machine: events, an audio device, and a place to show the
// frame. Two implementations: the SDL window and the headless runner.
//
// Every backend is also the engine's host (engine/core/EngineHost.h): this base makes and owns
// the parts above core (the screen, input, physics, audio and render systems), steps them at
// their places in the frame, and frees them in order, the same for both machines.
#include <functional>
#include <memory>

#include "engine/core/EngineHost.h"

namespace engine {

class AudioDevice;

class Backend : public EngineHost {
 public:
  Backend();
  ~Backend() override;
  Backend(const Backend&) = delete;
  Backend& operator=(const Backend&) = delete;

  // Called once when the engine is made, at the end of Attach: the parts exist.
  virtual void Init(Engine& engine) = 0;
  // Start of each frame: queue this frame's events into engine.input().
  virtual void PollEvents(Engine& engine) = 0;
  // End of each frame: show it (window) or do nothing / render on request (headless).
  void Present(Engine& engine) override = 0;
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

  // The host's side of the engine, the same for every machine.
  void Attach(Engine& engine, EngineParts& parts) final;
  void BeginFrame(Engine& engine, bool poll) final;
  void StepPhysics(float seconds) final;
  void EndFrame() final;
  void Detach() final;

 private:
  std::unique_ptr<Screen> screen_;  // the drawing surface, sized by the machine
  std::unique_ptr<Input> input_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<AudioSystem> audio_;
  std::unique_ptr<RenderSystem> render_;
};

}  // namespace engine
