// SPDX-License-Identifier: MIT
#pragma once
// A sound source on an object: plays its clip through the engine's audio device.
//
// `volume` (0..1) may change at any time; the change reaches the playing voice by the end of
// the frame (an animation track drives it for fades). `loop` is read when Play starts.
// Play on a clip that is still being synthesised waits for it: a looping source or a music
// clip starts as soon as the samples are ready, while an effect that would start more than
// 0.1 s late is dropped (a late effect sounds wrong). A silent clip (length 0) plays nothing.
// Disabling the source, deactivating its object or destroying it stops its voice.
#include <memory>

#include "engine/core/Component.h"

namespace engine {

class AudioClip;
class AudioSystem;

class AudioSource : public Component {
 public:
  std::shared_ptr<AudioClip> clip;
  float volume = 1.f;
  bool loop = false;

  AudioSource();
  ~AudioSource() override;

  // Starts the clip from its beginning (again, if it was playing).
  void Play();
  void Stop();
  // From Play until the clip has played to its end (never, looping) or is stopped; also while
  // the play is waiting for the clip's samples.
  bool isPlaying() const;
  // Seconds into the clip being played (wrapped when looping); 0 when not playing.
  float time() const;

  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class AudioSystem;
  enum class State { Stopped, Waiting, Playing };
  // Once per frame, from AudioSystem::Update.
  void Tick(long long frame);
  void StartVoice(long long frame);
  // The audio system is going away before this source.
  void Detach() { system_ = nullptr; }

  AudioSystem* system_ = nullptr;
  State state_ = State::Stopped;
  std::shared_ptr<AudioClip> playing_;  // the clip of the current play (`clip` may change)
  bool playingLoop_ = false;
  int voice_ = -1;
  long long requestFrame_ = 0;
  long long startFrame_ = 0;
  float sentVolume_ = 0.f;
};

}  // namespace engine
