// SPDX-License-Identifier: MIT
#pragma once
// The sound output the audio system plays through: SDL_mixer on a real machine, or a silent
// device that records what was played (headless runs, tests, machines without sound).
// Main thread only.
//
// Volumes are 0..1. A voice's volume is its own; the master volume is a factor over every
// voice, applied by the device.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip;

struct PlayRecord {
  long long frame = 0;  // engine frame in which the voice started
  std::string clip;
  float volume = 1;
  bool loop = false;
  int voice = -1;
};

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // Starts a voice; returns its id (>= 0) or -1 when it cannot play (no samples, no channel).
  virtual int Play(const AudioClip& clip, float volume, bool loop) = 0;
  // Unknown or finished voices are ignored by SetVolume and Stop.
  virtual void SetVolume(int voice, float volume) = 0;
  virtual void Stop(int voice) = 0;
  // True until a one-shot voice has played to its end or any voice is stopped.
  virtual bool IsPlaying(int voice) const = 0;
  virtual void SetMasterVolume(float volume) = 0;
  virtual float MasterVolume() const = 0;
  // The volume last given to a playing voice (before the master factor); 0 for none.
  virtual float VoiceVolume(int voice) const = 0;
  // Whether Play needs the clip's samples. A device that does not (the recording device)
  // starts voices for clips that are still being synthesised.
  virtual bool NeedsSamples() const { return true; }
  // Every Play so far (recording devices); null when the device does not record.
  virtual const std::vector<PlayRecord>* Records() const { return nullptr; }
  // Once a frame, from the audio system's update (a device that opens late opens here).
  virtual void Poll() {}
};

// Records plays; voices "play" for the clip's length in frames of the engine clock.
std::unique_ptr<AudioDevice> MakeRecordingAudioDevice();

// The SDL_mixer device (44100 Hz stereo), or null when no sound device can be opened (the
// caller then falls back to the recording device and says so once in the log).
std::unique_ptr<AudioDevice> MakeMixerAudioDevice();

}  // namespace engine
