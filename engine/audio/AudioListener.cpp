// SPDX-License-Identifier: MIT
#include "engine/audio/AudioListener.h"

#include <cassert>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"

namespace engine {

// Passes the master volume to and from the running engine's audio system, which clamps and keeps
// it; nothing is stored here.
void AudioListener::SetVolume(float volume) {
  assert(Engine::Current());
  Engine::Current()->audio().SetMasterVolume(volume);
}

float AudioListener::GetVolume() {
  assert(Engine::Current());
  return Engine::Current()->audio().masterVolume();
}

}  // namespace engine
