// SPDX-License-Identifier: MIT
#include "audio/AudioHelper.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"

// Empty until DisableAllAudio first runs. The volumes are kept by position in the search result,
// not by source.
std::optional<std::vector<float>> AudioHelper::audioVolumes;

namespace {

// Sets up the source without starting it; playing, looping and volume are left to the caller.
// Needs a current engine.
engine::AudioSource* MakeSoundObject(const std::string& name, const std::shared_ptr<engine::AudioClip>& clip) {
  engine::GameObject* obj = engine::Engine::Current()->CreateObject(name);
  obj->SetPosition({0, 0, 0});
  auto* source = obj->AddComponent<engine::AudioSource>();
  source->clip = clip;
  return source;
}

}  // namespace

// Plays a clip once on an object of its own, which is set to be destroyed after the clip's length.
// The returned pointer must not be kept beyond that; it is null when there is no clip.
engine::GameObject* AudioHelper::CreatePlayAudioObject(const std::shared_ptr<engine::AudioClip>& aClip, float vol,
                                                       const std::string& objName) {
  if (!aClip) return nullptr;
  engine::AudioSource* source = MakeSoundObject(objName, aClip);
  source->loop = false;
  source->volume = vol;
  source->Play();
  engine::Destroy(source->gameObject(), aClip->length());
  return source->gameObject();
}

// Makes the object that FadeAudioObject works on, and does not start the sound itself. It is kept
// across scene loads, so a fade can outlast a scene change.
engine::GameObject* AudioHelper::CreateGetFadeAudioObject(const std::shared_ptr<engine::AudioClip>& aClip, bool dLoop,
                                                          std::shared_ptr<const engine::AnimationClip> fadeClip,
                                                          const std::string& objName) {
  engine::AudioSource* source = MakeSoundObject(objName, aClip);
  source->loop = dLoop;
  source->volume = 1.f;
  engine::GameObject* obj = source->gameObject();
  engine::Engine::Current()->DontDestroyOnLoad(obj);
  if (fadeClip) {
    auto* anim = obj->AddComponent<engine::Animator>();
    // The state takes the clip's name; FadeAudioObject finds it again through defaultState().
    anim->AddState(fadeClip->name, fadeClip);
    anim->SetDefaultState(fadeClip->name, false);
  }
  return obj;
}

// The sign of fadeSpeed picks the direction: 1 fades in from the start, -1 fades out from the end
// and then destroys the object. A fade-in is left to the animator once started.
engine::Task AudioHelper::FadeAudioObject(engine::Ref<engine::GameObject> obj, float fadeSpeed) {
  if (!obj) co_return;
  auto* anim = obj->GetComponent<engine::Animator>();
  auto* source = obj->GetComponent<engine::AudioSource>();
  // Without a fade clip there is nothing to animate: zero or less destroys the object at once,
  // anything above just plays it.
  if (!anim) {
    if (fadeSpeed <= 0) engine::Destroy(obj.get());
    else if (source) source->Play();
    co_await engine::NextFrame();
    co_return;
  }
  const std::string state = anim->defaultState();
  anim->speed = fadeSpeed;
  if (source && !source->isPlaying()) source->Play();
  anim->SetEnabled(true);
  // Backwards from the end fades out; forwards from the start fades in.
  anim->Play(state, fadeSpeed < 0 ? 1.f : 0.f);
  if (fadeSpeed >= 0) co_return;

  // Held as a Ref because the animator may be destroyed while the coroutine waits; both references
  // are tested after each wait.
  const engine::Ref<engine::Animator> animRef = anim;

  for (;;) {
    co_await engine::EndOfFrame();
    if (!obj || !animRef) co_return;
    if (!animRef->IsPlaying()) {
      engine::Destroy(obj.get());
      co_return;
    }
  }
}

void AudioHelper::SetAudioEnable(bool enable) { engine::AudioListener::SetVolume(enable ? 1.f : 0.f); }

void AudioHelper::SetAudioSfxEnable(bool enable) { engine::AudioListener::SetVolume(enable ? 1.f : 0.f); }

// Saves each volume before setting it to zero, for EnableAllAudio to put back.
void AudioHelper::DisableAllAudio() {
  audioVolumes = std::vector<float>{};
  for (engine::AudioSource* source : engine::Engine::Current()->FindObjectsOfType<engine::AudioSource>(true)) {
    audioVolumes->push_back(source->volume);
    source->volume = 0.f;
  }
}

void AudioHelper::EnableAllAudio() {
  // Uses the same search as DisableAllAudio, since the saved volumes are matched by index.
  const auto sources = engine::Engine::Current()->FindObjectsOfType<engine::AudioSource>(true);
  for (size_t i = 0; i < sources.size(); ++i) {
    // A source made after the volumes were saved has no saved volume: it plays at full.
    const bool saved = audioVolumes && i < audioVolumes->size();
    sources[i]->volume = saved ? (*audioVolumes)[i] : 1.f;
  }
}
