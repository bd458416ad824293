// SPDX-License-Identifier: MIT
#include "engine/backend/Backend.h"

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"

namespace engine {

Backend::Backend() = default;

// The machine's own teardown (the derived destructor) has run by now: input and the screen go
// last, so nothing the machine touches while it closes has gone before it.
Backend::~Backend() = default;

void Backend::Attach(Engine& engine, EngineParts& parts) {
  // Each is named as soon as it is made, so that the later ones, and Init, may reach the
  // earlier ones through the engine.
  parts.backend = this;
  screen_ = std::make_unique<Screen>();
  parts.screen = screen_.get();
  input_ = std::make_unique<Input>();
  parts.input = input_.get();
  physics_ = std::make_unique<PhysicsWorld>();
  parts.physics = physics_.get();
  audio_ = std::make_unique<AudioSystem>(CreateAudioDevice());
  parts.audio = audio_.get();
  render_ = std::make_unique<RenderSystem>(engine);
  parts.render = render_.get();
  Init(engine);
}

void Backend::BeginFrame(Engine& engine, bool poll) {
  input_->BeginFrame();
  if (poll) PollEvents(engine);
}

void Backend::StepPhysics(float seconds) { physics_->Step(seconds); }

void Backend::EndFrame() { audio_->Update(); }

void Backend::Detach() {
  // Render first: its textures belong to the machine's renderer, which goes with the backend.
  render_.reset();
  audio_.reset();
  physics_.reset();
}

}  // namespace engine
