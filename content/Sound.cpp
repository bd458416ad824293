// SPDX-License-Identifier: MIT
#include "content/Sound.h"

#include "audio/BaseManager.h"
#include "content/Clips.h"
#include "engine/audio/AudioClips.h"

namespace content::sound {

// Collects music and effect clips, looked up by name, and a fade into a registry that is new on
// each call. The caller shares ownership of it through the returned pointer.
std::shared_ptr<BaseManager> MakeRegistry() {
  using engine::AudioClips;
  auto registry = std::make_shared<BaseManager>();
  registry->menuMusic = AudioClips::Get("menuMusic");
  registry->gameMusic = AudioClips::Get("gameMusic");
  // The fade comes from the game's own clip builders, not from the audio library.
  registry->fadeClip = clips::MusicFade();
  registry->sfxSwap = AudioClips::Get("sfxSwap");
  registry->sfxThrow = AudioClips::Get("sfxThrow");
  registry->sfxTouched = AudioClips::Get("sfxTouched");
  registry->sfxReadyGo = AudioClips::Get("sfxReadyGo");
  registry->sfxVictory = AudioClips::Get("sfxVictory");
  registry->sfxFailed = AudioClips::Get("sfxFailed");
  // WithClick in the UI kit plays this one before a button's action.
  registry->sfxButton = AudioClips::Get("sfxButton");
  registry->sfxBomb = AudioClips::Get("sfxBomb");
  registry->sfxDrop = AudioClips::Get("sfxDrop");
  return registry;
}

}  // namespace content::sound
