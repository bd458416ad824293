// SPDX-License-Identifier: MIT
#pragma once
// Owns the audio device, the master volume, the clip library and the live sound sources.
// Main thread only (the clip library's worker hands samples over by itself).
//
// Once per frame, after the destroy step, Update passes every source's volume on to its
// voice (so an animation driving the volume fades it), notices voices that have ended, and
// starts plays that were waiting for their clip to be synthesised.
#include <memory>
#include <vector>

namespace engine {

class AudioDevice;
class AudioClips;
class AudioSource;

class AudioSystem {
 public:
  // Made by the engine; the clip library is opened from Engine::Current()'s assets directory
  // and the data directory's sound cache, and starts synthesising at once.
  explicit AudioSystem(std::unique_ptr<AudioDevice> device);
  ~AudioSystem();
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // Once per frame, after the destroy step.
  void Update();

  // 0..1, a factor over every voice. Starts at 1.
  float masterVolume() const { return masterVolume_; }
  void SetMasterVolume(float volume);

  // 0..1, factors over the music voices and over the effect voices (the player's volume
  // sliders). Both start at 1; a change reaches playing voices by the end of the frame.
  float musicVolume() const { return musicVolume_; }
  float effectsVolume() const { return effectsVolume_; }
  void SetMusicVolume(float volume);
  void SetEffectsVolume(float volume);
  float GroupVolume(bool music) const { return music ? musicVolume_ : effectsVolume_; }

  // While suspended (the window lost focus) the device is silent whatever the master volume;
  // the game's own volume is kept and comes back on resume.
  void SetSuspended(bool suspended);
  bool suspended() const { return suspended_; }

  AudioDevice& device() { return *device_; }
  AudioClips& clips();

  // Used by AudioSource.
  void Register(AudioSource* source);
  void Unregister(AudioSource* source);
  const std::vector<AudioSource*>& sources() const { return sources_; }

 private:
  std::unique_ptr<AudioDevice> device_;
  std::unique_ptr<AudioClips> clips_;
  std::vector<AudioSource*> sources_;  // creation order
  float masterVolume_ = 1.f;
  float musicVolume_ = 1.f;
  float effectsVolume_ = 1.f;
  bool suspended_ = false;
};

}  // namespace engine
