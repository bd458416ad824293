// SPDX-License-Identifier: MIT
#pragma once
// A sound device that opens after the game has started: a page's browser makes its audio
// context slowly the first time (it may start a whole audio service), so the page makes it
// beside the first screen and the game's device opens once it is there.
//
// Until then voices play on a silent recording device (with its timing: a one-shot "plays" for
// its length). Poll, once a frame, opens the real device as soon as `ready` says so; the looping
// voices still playing then (the music) carry on there at their volumes, while effects already
// started stay silent to their end (heard late they would be out of place). A device that fails
// to open leaves the game silent, said once in the log.
//
// A looping voice's clip must live until that voice is stopped (AudioSource holds it).
// Main thread only.
#include <functional>
#include <map>
#include <memory>

#include "engine/audio/AudioDevice.h"

namespace engine {

class LateAudioDevice final : public AudioDevice {
 public:
  using Ready = std::function<bool()>;
  using Opener = std::function<std::unique_ptr<AudioDevice>()>;
  LateAudioDevice(Ready ready, Opener open);
  ~LateAudioDevice() override;

  int Play(const AudioClip& clip, float volume, bool loop) override;
  void SetVolume(int voice, float volume) override;
  void Stop(int voice) override;
  bool IsPlaying(int voice) const override;
  void SetMasterVolume(float volume) override;
  float MasterVolume() const override { return master_; }
  float VoiceVolume(int voice) const override;
  void Poll() override;

  // The real device is open (false while waiting, and after it failed to open).
  bool opened() const { return real_ != nullptr; }

 private:
  struct Voice {
    bool onReal = false;
    int inner = -1;  // the voice on the device it plays on
    const AudioClip* clip = nullptr;
    bool loop = false;
  };
  AudioDevice& DeviceOf(const Voice& v) const { return v.onReal ? *real_ : *silent_; }
  const Voice* Find(int voice) const;

  Ready ready_;
  Opener open_;
  std::unique_ptr<AudioDevice> silent_;
  std::unique_ptr<AudioDevice> real_;
  bool gaveUp_ = false;
  std::map<int, Voice> voices_;
  int next_ = 0;
  float master_ = 1;
};

}  // namespace engine
