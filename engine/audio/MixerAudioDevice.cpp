// SPDX-License-Identifier: MIT
#include "engine/audio/MixerAudioDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Plays clips as SDL_mixer chunks, with slots_ indexed by mixer channel and holding the voice id
// and volume last given to each. Play gets a chunk from the cache, finds an idle channel, records
// the voice there and starts it. Later calls turn the voice id back into a channel through
// ChannelOf, which fails once the channel is idle or has been reused. Ids are not reused, so an
// old id cannot reach a newer voice on the same channel.
constexpr int kFirstChannels = 32;
constexpr int kMaxChannels = 256;
constexpr int kBufferFrames = 1024;  // about 23 ms: short enough for effects to feel immediate

}  // namespace

std::unique_ptr<MixerAudioDevice> MixerAudioDevice::Open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
  // No format changes allowed: SDL converts to whatever the hardware wants, so our samples
  // always play at 44100 Hz stereo.
  if (Mix_OpenAudioDevice(kAudioSampleRate, AUDIO_S16SYS, kAudioChannels, kBufferFrames, nullptr, 0) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  std::unique_ptr<MixerAudioDevice> device(new MixerAudioDevice());
  // Sized by the count the mixer returns, so every slot index is a real channel.
  device->slots_.resize(static_cast<size_t>(Mix_AllocateChannels(kFirstChannels)));
  return device;
}

// Channels are halted before their chunks are freed, and the mixer is closed before SDL's audio
// subsystem. The sample buffers go last, with chunks_ itself.
MixerAudioDevice::~MixerAudioDevice() {
  Mix_HaltChannel(-1);
  for (auto& [id, c] : chunks_) Mix_FreeChunk(c.chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// One chunk is made per clip id and kept until the device is destroyed. The mixer does not own the
// buffer, so the entry holds the samples alongside the chunk. Null when the clip has no samples
// yet.
Mix_Chunk* MixerAudioDevice::ChunkFor(const AudioClip& clip) {
  auto it = chunks_.find(clip.id());
  if (it != chunks_.end()) return it->second.chunk;
  auto samples = clip.samples();
  if (!samples || samples->empty()) return nullptr;
  // The mixer only reads the buffer; the cast is its API's, not a write.
  auto* bytes = reinterpret_cast<Uint8*>(const_cast<int16_t*>(samples->data()));
  Mix_Chunk* chunk = Mix_QuickLoad_RAW(bytes, static_cast<Uint32>(samples->size() * sizeof(int16_t)));
  if (!chunk) return nullptr;
  chunks_[clip.id()] = {chunk, std::move(samples)};
  return chunk;
}

int MixerAudioDevice::FreeChannel() {
  // The audio thread only ever frees channels, so one found idle here stays idle for us.
  for (size_t c = 0; c < slots_.size(); ++c)
    if (!Mix_Playing(static_cast<int>(c))) return static_cast<int>(c);
  if (slots_.size() >= kMaxChannels) return -1;
  const int first = static_cast<int>(slots_.size());
  // The count doubles up to the limit: 32, 64, 128, 256. With all 32 busy, the first new channel,
  // 32, is returned.
  slots_.resize(static_cast<size_t>(Mix_AllocateChannels(std::min(first * 2, kMaxChannels))));
  return static_cast<int>(slots_.size()) > first ? first : -1;
}

void MixerAudioDevice::ApplyVolume(int channel) {
  const float v = slots_[static_cast<size_t>(channel)].volume * master_;
  // The mixer takes whole steps from 0 to 128: volume 0.5 under master 0.5 gives 0.25, so step 32.
  Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME)));
}

int MixerAudioDevice::Play(const AudioClip& clip, float volume, bool loop) {
  Mix_Chunk* chunk = ChunkFor(clip);
  if (!chunk) return -1;
  const int channel = FreeChannel();
  if (channel < 0) return -1;
  Slot& slot = slots_[static_cast<size_t>(channel)];
  slot = {next_++, volume};
  // Volume first, so the first samples already play at it.
  ApplyVolume(channel);
  if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
    // Clears the id so that the slot no longer claims a voice that never started.
    slot.voice = -1;
    return -1;
  }
  return slot.voice;
}

int MixerAudioDevice::ChannelOf(int voice) const {
  if (voice < 0) return -1;
  for (size_t c = 0; c < slots_.size(); ++c) {
    if (slots_[c].voice != voice) continue;
    return Mix_Playing(static_cast<int>(c)) ? static_cast<int>(c) : -1;
  }
  return -1;
}

void MixerAudioDevice::SetVolume(int voice, float volume) {
  const int channel = ChannelOf(voice);
  if (channel < 0) return;
  // Kept without the master factor, so that SetMasterVolume can work out the product afresh.
  slots_[static_cast<size_t>(channel)].volume = volume;
  ApplyVolume(channel);
}

void MixerAudioDevice::Stop(int voice) {
  const int channel = ChannelOf(voice);
  if (channel < 0) return;
  Mix_HaltChannel(channel);
  slots_[static_cast<size_t>(channel)].voice = -1;
}

bool MixerAudioDevice::IsPlaying(int voice) const { return ChannelOf(voice) >= 0; }

void MixerAudioDevice::SetMasterVolume(float volume) {
  master_ = volume;
  // Slots without a voice are skipped; Play applies the current master when it next uses them.
  for (size_t c = 0; c < slots_.size(); ++c)
    if (slots_[c].voice >= 0) ApplyVolume(static_cast<int>(c));
}

float MixerAudioDevice::VoiceVolume(int voice) const {
  const int channel = ChannelOf(voice);
  return channel < 0 ? 0.f : slots_[static_cast<size_t>(channel)].volume;
}

std::unique_ptr<AudioDevice> MakeMixerAudioDevice() { return MixerAudioDevice::Open(); }

}  // namespace engine
