// SPDX-License-Identifier: MIT
#pragma once
// Makes the game's sound objects: one-shot effects that play once and remove themselves, and
// music objects kept across screen loads that fade in and out by playing their fade animation
// forwards or backwards. Also the master-volume switches.
//
// A sound object is a scene object at the world origin carrying one AudioSource. Main thread
// only.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace engine {
class AudioClip;
class AnimationClip;
}  // namespace engine

class AudioHelper {
 public:
  // The volumes DisableAllAudio saved, in the engine's listing order; none before the first.
  static std::optional<std::vector<float>> audioVolumes;

  // A one-shot effect: plays `aClip` once at once and is destroyed after the clip's length.
  // No clip, no object (null).
  static engine::GameObject* CreatePlayAudioObject(const std::shared_ptr<engine::AudioClip>& aClip, float vol = 1.f,
                                                   const std::string& objName = "AudioPlayObject");
  // A music object kept across screen loads, volume 1, not playing yet. With a fade clip it
  // also gets an animation player holding that clip under its own name as the default state,
  // not playing on its own.
  static engine::GameObject* CreateGetFadeAudioObject(const std::shared_ptr<engine::AudioClip>& aClip,
                                                      bool dLoop = true,
                                                      std::shared_ptr<const engine::AnimationClip> fadeClip = nullptr,
                                                      const std::string& objName = "ReturnedAudioPlayObject");
  // A timed sequence (the caller starts it on its own screen controller): fadeSpeed > 0 fades
  // the object in at that playing speed of its fade animation; fadeSpeed < 0 fades it out and
  // destroys it when the animation stops. An object without a fade animation is destroyed at
  // once (speed <= 0) or just started (speed > 0).
  static engine::Task FadeAudioObject(engine::Ref<engine::GameObject> obj, float fadeSpeed);

  // Both set the master volume to 1 (true) or 0 (false).
  static void SetAudioEnable(bool enable);
  static void SetAudioSfxEnable(bool enable);
  // Saves every sound source's volume and silences it.
  static void DisableAllAudio();
  // Gives every sound source back its saved volume (1 beyond the saved ones, or with none).
  static void EnableAllAudio();
};
