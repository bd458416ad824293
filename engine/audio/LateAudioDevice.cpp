// SPDX-License-Identifier: MIT
#include "engine/audio/LateAudioDevice.h"

#include <utility>

#include "engine/platform/Log.h"

namespace engine {

// Hands out its own voice ids and maps each to a voice on either the silent or the real device, so
// a caller's id survives the move between them. Play picks the device that is current, and the
// other calls follow the voice's entry to the device it is on. Poll drops ended voices, then opens
// the real device once and moves the loops over.
LateAudioDevice::LateAudioDevice(Ready ready, Opener open)
    : ready_(std::move(ready)), open_(std::move(open)), silent_(MakeRecordingAudioDevice()) {}

LateAudioDevice::~LateAudioDevice() = default;

const LateAudioDevice::Voice* LateAudioDevice::Find(int voice) const {
  auto it = voices_.find(voice);
  return it == voices_.end() ? nullptr : &it->second;
}

int LateAudioDevice::Play(const AudioClip& clip, float volume, bool loop) {
  AudioDevice& device = real_ ? *real_ : *silent_;
  const int inner = device.Play(clip, volume, loop);
  if (inner < 0) return -1;
  const int voice = next_++;
  // Only a loop's clip pointer is kept, because only loops are started again later; a one-shot's
  // clip may be gone by then.
  voices_[voice] = {real_ != nullptr, inner, loop ? &clip : nullptr, loop};
  return voice;
}

void LateAudioDevice::SetVolume(int voice, float volume) {
  if (const Voice* v = Find(voice)) DeviceOf(*v).SetVolume(v->inner, volume);
}

void LateAudioDevice::Stop(int voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  DeviceOf(it->second).Stop(it->second.inner);
  voices_.erase(it);
}

bool LateAudioDevice::IsPlaying(int voice) const {
  const Voice* v = Find(voice);
  return v && DeviceOf(*v).IsPlaying(v->inner);
}

void LateAudioDevice::SetMasterVolume(float volume) {
  master_ = volume;
  silent_->SetMasterVolume(volume);
  if (real_) real_->SetMasterVolume(volume);
}

float LateAudioDevice::VoiceVolume(int voice) const {
  const Voice* v = Find(voice);
  return v ? DeviceOf(*v).VoiceVolume(v->inner) : 0.f;
}

void LateAudioDevice::Poll() {
  // Voices that ended are forgotten (their sources have let go of them by now or will see them
  // ended).
  std::erase_if(voices_, [&](const auto& entry) { return !DeviceOf(entry.second).IsPlaying(entry.second.inner); });
  // The opener runs at most once: after success or failure, Poll goes no further than the clean-up
  // above.
  if (real_ || gaveUp_ || !ready_()) return;
  real_ = open_();
  if (!real_) {
    gaveUp_ = true;
    Debug::Log("No sound device: playing silently");
    return;
  }
  // The master volume may have been set while waiting, so it is passed on before any voice starts.
  real_->SetMasterVolume(master_);
  for (auto& [id, v] : voices_) {
    if (v.onReal || !v.loop || !v.clip) continue;
    // Read before the Stop below, after which the silent device forgets the voice and would answer
    // 0.
    const float volume = silent_->VoiceVolume(v.inner);
    const int inner = real_->Play(*v.clip, volume, true);
    silent_->Stop(v.inner);
    if (inner < 0) continue;  // stays ended: IsPlaying answers false from here on
    v.onReal = true;
    v.inner = inner;
  }
}

}  // namespace engine
