// SPDX-License-Identifier: MIT
#pragma once
// The SDL_mixer device: 44100 Hz stereo, one mixer channel per voice (32 at first, more when
// every one is busy). Effects and music alike are chunks on channels, music looping, so an
// animated volume reaches music too. A voice's channel volume is its own volume times the
// master volume. Made through MakeMixerAudioDevice (AudioDevice.h).
#include <SDL_mixer.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"

namespace engine {

class MixerAudioDevice final : public AudioDevice {
 public:
  // Opens the sound device; null when there is none (no driver, no output, busy).
  static std::unique_ptr<MixerAudioDevice> Open();
  ~MixerAudioDevice() override;

  int Play(const AudioClip& clip, float volume, bool loop) override;
  void SetVolume(int voice, float volume) override;
  void Stop(int voice) override;
  bool IsPlaying(int voice) const override;
  void SetMasterVolume(float volume) override;
  float MasterVolume() const override { return master_; }
  float VoiceVolume(int voice) const override;

  int channelCount() const { return static_cast<int>(slots_.size()); }
  // The mixer channel a playing voice is on, or -1.
  int ChannelOf(int voice) const;

 private:
  MixerAudioDevice() = default;
  struct Slot {
    int voice = -1;
    float volume = 0;
  };
  struct Chunk {
    Mix_Chunk* chunk = nullptr;
    std::shared_ptr<const AudioSamples> samples;  // the chunk plays straight from this buffer
  };
  Mix_Chunk* ChunkFor(const AudioClip& clip);
  int FreeChannel();
  void ApplyVolume(int channel);

  std::vector<Slot> slots_;                     // by channel
  std::unordered_map<uint64_t, Chunk> chunks_;  // by clip id
  int next_ = 0;
  float master_ = 1;
};

}  // namespace engine
