// SPDX-License-Identifier: MIT
#include "audio/MusicHandover.h"

#include "audio/AudioHelper.h"
#include "audio/BaseManager.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"

namespace {

constexpr float kFadeInSpeed = 0.5f;
constexpr float kFadeOutSpeed = -1.f;

// The object's fade is running down (or ran down and stopped short of being destroyed).
bool FadingOut(engine::GameObject& music) {
  const auto* anim = music.GetComponent<engine::Animator>();
  return anim && anim->effectiveSpeed() < 0;
}

// Plays the fade on from its current point in the given direction.
void TurnFade(engine::GameObject& music, float speed) {
  auto* anim = music.GetComponent<engine::Animator>();
  if (!anim) return;
  const float at = anim->normalizedTime();
  anim->speed = speed;
  anim->SetEnabled(true);
  anim->Play(anim->defaultState(), at);
  if (auto* source = music.GetComponent<engine::AudioSource>(); source && !source->isPlaying()) source->Play();
}

// Fade-out that carries on from where an earlier one stopped, then destroys the object.
engine::Task FadeOutFromHere(engine::Ref<engine::GameObject> music) {
  if (!music) co_return;
  TurnFade(*music, kFadeOutSpeed);
  const engine::Ref<engine::Animator> anim = music->GetComponent<engine::Animator>();
  for (;;) {
    co_await engine::EndOfFrame();
    if (!music) co_return;
    if (!anim || !anim->IsPlaying()) {
      engine::Destroy(music.get());
      co_return;
    }
  }
}

void HandOver(engine::Component& host, engine::Ref<engine::GameObject>& keep, engine::Ref<engine::GameObject>& drop,
              const BaseManager::Clip& clip, const char* name) {
  if (engine::GameObject* old = drop.get()) {
    if (FadingOut(*old)) host.StartSequence(FadeOutFromHere(old));
    else host.StartSequence(AudioHelper::FadeAudioObject(old, kFadeOutSpeed));
  }
  if (engine::GameObject* music = keep.get()) {
    // Left half-faded by a screen that is gone: bring it back up rather than keep it silent.
    if (FadingOut(*music)) TurnFade(*music, kFadeInSpeed);
    return;
  }
  BaseManager* sounds = BaseManager::GetInstance();
  if (!sounds || !clip) return;
  engine::GameObject* music = AudioHelper::CreateGetFadeAudioObject(clip, true, sounds->fadeClip, name);
  keep = music;
  host.StartSequence(AudioHelper::FadeAudioObject(music, kFadeInSpeed));
}

}  // namespace

void MusicHandover::ToMenuMusic(engine::Component& host) {
  BaseManager* sounds = BaseManager::GetInstance();
  HandOver(host, BaseManager::globalMenuMusic, BaseManager::globalGameMusic, sounds ? sounds->menuMusic : nullptr,
           "Audio-MenuMusic");
}

void MusicHandover::ToGameMusic(engine::Component& host) {
  BaseManager* sounds = BaseManager::GetInstance();
  HandOver(host, BaseManager::globalGameMusic, BaseManager::globalMenuMusic, sounds ? sounds->gameMusic : nullptr,
           "Audio-GameMusic");
}
