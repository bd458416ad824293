// SPDX-License-Identifier: MIT
#pragma once
// The seam between the engine's core and the parts above it. Core owns the scene tree and
// runs the frame; the host makes the parts core does not know (the screen, input, physics,
// audio and render systems), steps them at their places in the frame and frees them. The
// backend is the host (engine/backend/Backend.h): it is the one piece of the engine that sees
// every part. Core names the parts only by the declarations below and includes none of them.

namespace engine {

class Engine;
class Backend;
class Input;
class PhysicsWorld;
class AudioSystem;
class RenderSystem;
struct Screen;

// The parts as the engine's accessors hand them out. The host fills them during Attach in the
// order of the fields, so a part made later may reach the earlier ones through the engine; all
// stay valid until Detach.
struct EngineParts {
  Backend* backend = nullptr;
  Screen* screen = nullptr;
  Input* input = nullptr;
  PhysicsWorld* physics = nullptr;
  AudioSystem* audio = nullptr;
  RenderSystem* render = nullptr;
};

class EngineHost {
 public:
  virtual ~EngineHost() = default;
  // Once, from the engine's constructor (the engine is current): makes the parts, names them
  // in `parts`, then readies the machine.
  virtual void Attach(Engine& engine, EngineParts& parts) = 0;
  // Start of every frame: input begins a new frame, then, when `poll`, the machine's events
  // are queued into it.
  virtual void BeginFrame(Engine& engine, bool poll) = 0;
  // The frame's physics step, after the sequences.
  virtual void StepPhysics(float seconds) = 0;
  // The frame's last step, after the destroy queue: the audio system catches up.
  virtual void EndFrame() = 0;
  // After the frames of one engine Step: show them (or nothing, headless).
  virtual void Present(Engine& engine) = 0;
  // Once, from the engine's destructor after the scene tree is gone: frees the render, audio
  // and physics systems in that order. The machine, input and screen go with the host.
  virtual void Detach() = 0;
};

}  // namespace engine
