// SPDX-License-Identifier: MIT
#pragma once
// A silent device that records every play with its engine frame. A voice counts as playing
// from its first frame for round(length * 60) frames (at least one), for ever when looping,
// until stopped. Headless runs, tests and machines without sound use it.
#include <map>
#include <memory>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine {

class RecordingAudioDevice final : public AudioDevice {
 public:
  int Play(const AudioClip& clip, float volume, bool loop) override;
  void SetVolume(int voice, float volume) override;
  void Stop(int voice) override;
  bool IsPlaying(int voice) const override;
  void SetMasterVolume(float volume) override { master_ = volume; }
  float MasterVolume() const override { return master_; }
  float VoiceVolume(int voice) const override;
  bool NeedsSamples() const override { return needsSamples_; }
  const std::vector<PlayRecord>* Records() const override { return &records_; }

  // Off by default: plays start at once whether or not the clip has been synthesised, so
  // headless runs do not depend on the synthesis worker's timing. On, the device behaves like
  // a real one (play waits for samples), which tests of that path switch on.
  void SetNeedsSamples(bool needs) { needsSamples_ = needs; }
  // Voices playing now.
  int PlayingVoiceCount() const;

 private:
  struct Voice {
    long long endFrame;  // first frame it no longer plays; < 0 loops
    float volume;
  };
  const Voice* Live(int voice) const;

  std::vector<PlayRecord> records_;
  std::map<int, Voice> voices_;
  int next_ = 0;
  float master_ = 1;
  bool needsSamples_ = false;
};

}  // namespace engine
