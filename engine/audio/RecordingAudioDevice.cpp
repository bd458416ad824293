// SPDX-License-Identifier: MIT
#include "engine/audio/RecordingAudioDevice.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"

namespace engine {
namespace {
// Simulates playback by frame count alone: Play logs a record and works out the frame in which the
// voice ends, and the other calls compare that with the engine's current frame. Ended voices stay
// in the map until the next Play or Stop, so queries go through Live, which filters them out.
long long Now() { return Engine::Current() ? Engine::Current()->frameCount() : 0; }
}  // namespace

int RecordingAudioDevice::Play(const AudioClip& clip, float volume, bool loop) {
  const long long frame = Now();
  // Finished voices are forgotten here so long runs do not pile them up.
  std::erase_if(voices_, [frame](const auto& kv) { return kv.second.endFrame >= 0 && frame >= kv.second.endFrame; });
  const int id = next_++;
  records_.push_back({frame, clip.name(), volume, loop, id});
  // At 60 frames a second a 0.5 s clip lasts 30 frames: started in frame 100, it is live through
  // 129. Even a clip of length 0 lasts one frame.
  const long long frames = std::max(1LL, std::llround(clip.length() * kFramesPerSecond));
  // An end frame of -1 marks a loop, which lasts until Stop.
  voices_[id] = {loop ? -1 : frame + frames, volume};
  return id;
}

const RecordingAudioDevice::Voice* RecordingAudioDevice::Live(int voice) const {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return nullptr;
  if (it->second.endFrame >= 0 && Now() >= it->second.endFrame) return nullptr;
  return &it->second;
}

void RecordingAudioDevice::SetVolume(int voice, float volume) {
  // Without the Live check, indexing the map would create an entry for an unknown voice.
  if (Live(voice)) voices_[voice].volume = volume;
}

void RecordingAudioDevice::Stop(int voice) { voices_.erase(voice); }

bool RecordingAudioDevice::IsPlaying(int voice) const { return Live(voice) != nullptr; }

float RecordingAudioDevice::VoiceVolume(int voice) const {
  const Voice* v = Live(voice);
  return v ? v->volume : 0.f;
}

int RecordingAudioDevice::PlayingVoiceCount() const {
  return static_cast<int>(
      std::count_if(voices_.begin(), voices_.end(), [this](const auto& kv) { return Live(kv.first) != nullptr; }));
}

std::unique_ptr<AudioDevice> MakeRecordingAudioDevice() { return std::make_unique<RecordingAudioDevice>(); }

}  // namespace engine
