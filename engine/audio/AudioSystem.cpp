// SPDX-License-Identifier: MIT
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cassert>

#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/platform/Storage.h"
#include "engine/platform/WebPage.h"

namespace engine {
namespace {

std::unique_ptr<AudioClips> OpenLibrary() {
  const Engine* engine = Engine::Current();
  assert(engine && "the audio system is made by the engine");
  // A page's file system outside the saves lives in memory and dies with the page: a cache
  // there would never be read again, and writing it costs more than the synthesis.
  std::string cache = page::kInPage ? std::string() : Storage::CacheDirectory() + "/sound-cache";
  return std::make_unique<AudioClips>(engine->config().assetsDir + "/sounds", std::move(cache));
}

}  // namespace

AudioSystem::AudioSystem(std::unique_ptr<AudioDevice> device) : device_(std::move(device)) {
  assert(device_);
  device_->SetMasterVolume(suspended_ ? 0.f : masterVolume_);
  // Opened now rather than on first use, so synthesis overlaps the window's creation.
  if (Engine::Current()) clips_ = OpenLibrary();
}

AudioSystem::~AudioSystem() {
  // Sources normally die with the scene tree first; any left over must not reach back here.
  for (AudioSource* s : sources_) s->Detach();
}

AudioClips& AudioSystem::clips() {
  if (!clips_) clips_ = OpenLibrary();
  return *clips_;
}

void AudioSystem::Update() {
  device_->Poll();
  if (clips_) clips_->Update();
  const long long frame = Engine::Current() ? Engine::Current()->frameCount() : 0;
  // Ticking a source never creates or destroys one, so the list is stable here.
  for (AudioSource* s : sources_) s->Tick(frame);
}

namespace {
float Volume01(float volume) { return volume > 0.f ? std::min(volume, 1.f) : 0.f; }  // NaN reads as silence
}  // namespace

void AudioSystem::SetMusicVolume(float volume) { musicVolume_ = Volume01(volume); }
void AudioSystem::SetEffectsVolume(float volume) { effectsVolume_ = Volume01(volume); }

void AudioSystem::SetMasterVolume(float volume) {
  masterVolume_ = volume > 0.f ? std::min(volume, 1.f) : 0.f;  // NaN reads as silence
  device_->SetMasterVolume(suspended_ ? 0.f : masterVolume_);
}

void AudioSystem::Register(AudioSource* source) { sources_.push_back(source); }

void AudioSystem::Unregister(AudioSource* source) { std::erase(sources_, source); }

}  // namespace engine

namespace engine {

void AudioSystem::SetSuspended(bool suspended) {
  suspended_ = suspended;
  device_->SetMasterVolume(suspended_ ? 0.f : masterVolume_);
}

}  // namespace engine
