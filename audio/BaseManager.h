// SPDX-License-Identifier: MIT
#pragma once
// The sound registry: one data asset, made with the game's content, that holds every music
// and effect clip and the music fade animation, plus the two long-lived music objects (menu
// and game music) that survive screen changes.
//
// The asset registers itself when a screen that refers to it (through ObjectInitialize) is
// loaded; the first asset registered stays for the rest of the run. A missing registry or a
// missing clip plays nothing.
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioClip;
class AnimationClip;
}  // namespace engine

class BaseManager {
 public:
  using Clip = std::shared_ptr<engine::AudioClip>;

  // The registry; kept alive for the run once registered.
  static std::shared_ptr<BaseManager> instance;
  // The music objects, or none (a destroyed object reads as none).
  static engine::Ref<engine::GameObject> globalMenuMusic;
  static engine::Ref<engine::GameObject> globalGameMusic;

  // ---- set up with the content
  Clip menuMusic;
  Clip gameMusic;
  std::shared_ptr<const engine::AnimationClip> fadeClip;  // drives the music volume from 0 to 1
  Clip sfxSwap;
  Clip sfxThrow;
  Clip sfxTouched;
  Clip sfxReadyGo;
  Clip sfxVictory;
  Clip sfxFailed;
  Clip sfxButton;
  Clip sfxBomb;
  Clip sfxDrop;

  // The registry, or null before an asset has registered.
  static BaseManager* GetInstance() { return instance.get(); }
  // Registration: becomes the registry unless one is registered already.
  static void Register(const std::shared_ptr<BaseManager>& asset);
  // Forgets the registry and the music objects (tests, which start engines afresh).
  static void ResetForTests();
};
