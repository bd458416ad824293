// SPDX-License-Identifier: MIT
#include "engine/backend/HeadlessBackend.h"

#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/render/Screen.h"

namespace engine {

// Sets the engine's screen to the constructor's size at a pixel scale of 1, and supplies a
// recording audio device.
void HeadlessBackend::Init(Engine& engine) { engine.screen().Resize(width_, height_, 1.f); }

std::unique_ptr<AudioDevice> HeadlessBackend::CreateAudioDevice() { return MakeRecordingAudioDevice(); }

}  // namespace engine
