// SPDX-License-Identifier: MIT
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

// An effect may start this many frames (0.1 s) after it was asked for, no later.
constexpr long long kEffectPatienceFrames = 6;

float Clamp01(float v) { return v > 0.f ? (v < 1.f ? v : 1.f) : 0.f; }  // NaN reads as silence

// Frame 0 stands in when no engine is current.
long long Now() { return Engine::Current() ? Engine::Current()->frameCount() : 0; }

}  // namespace

AudioSource::AudioSource() {
  Engine* engine = Engine::Current();
  assert(engine && "components are made inside a running engine");
  system_ = &engine->audio();
  system_->Register(this);
}

// Stop comes first because it needs the device through system_. Once the audio system has gone,
// Detach has cleared system_ and both steps leave it alone.
AudioSource::~AudioSource() {
  Stop();
  if (system_) system_->Unregister(this);
}

// Whatever was playing is stopped before the checks, so a refused play (no clip, zero length,
// disabled) still ends the earlier sound.
void AudioSource::Play() {
  Stop();
  if (!system_ || !clip || clip->length() <= 0.f) return;
  if (gameObject() && !isActiveAndEnabled()) {
    Debug::LogWarning("The sound source on '" + gameObject()->name + "' is disabled: it cannot play");
    return;
  }
  // Clip and loop are copied for this play; later changes to the public fields take effect only at
  // the next Play.
  playing_ = clip;
  playingLoop_ = loop;
  requestFrame_ = Now();
  if (playing_->ready() || !system_->device().NeedsSamples()) {
    StartVoice(requestFrame_);
  } else {
    state_ = State::Waiting;
  }
}

// `frame` is when the voice really starts, not when Play was called, so time() does not count the
// wait for samples.
void AudioSource::StartVoice(long long frame) {
  sentVolume_ = Clamp01(volume) * system_->GroupVolume(playing_->isMusic());
  voice_ = system_->device().Play(*playing_, sentVolume_, playingLoop_);
  if (voice_ < 0) {
    state_ = State::Stopped;
    playing_.reset();
    return;
  }
  state_ = State::Playing;
  startFrame_ = frame;
}

void AudioSource::Stop() {
  if (state_ == State::Playing && system_ && voice_ >= 0) system_->device().Stop(voice_);
  voice_ = -1;
  state_ = State::Stopped;
  playing_.reset();
}

bool AudioSource::isPlaying() const {
  switch (state_) {
    case State::Stopped: return false;
    case State::Waiting: return true;
    case State::Playing: return system_ && system_->device().IsPlaying(voice_);
  }
  return false;
}

// The length cannot be 0 here, since Play refuses such clips. At 60 frames a second, 150 frames
// into a 2 s clip is 2.5 s: 0.5 when looping, 2 otherwise.
float AudioSource::time() const {
  if (state_ != State::Playing || !isPlaying()) return 0.f;
  const double t = static_cast<double>(Now() - startFrame_) * kFrameTime;
  const double length = playing_->length();
  return static_cast<float>(playingLoop_ ? std::fmod(t, length) : std::min(t, length));
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

void AudioSource::Tick(long long frame) {
  if (state_ == State::Waiting) {
    if (!playing_->ready()) return;
    const bool waitsForMusic = playingLoop_ || playing_->isMusic();
    // An effect asked for in frame 100 may still start in frame 106; from 107 on it is dropped.
    if (!waitsForMusic && frame - requestFrame_ > kEffectPatienceFrames) {
      Stop();
      return;
    }
    StartVoice(frame);
    return;
  }
  if (state_ != State::Playing) return;
  AudioDevice& device = system_->device();
  if (!device.IsPlaying(voice_)) {
    // The clip is released as soon as its voice ends, so a finished source does not keep the
    // samples alive.
    voice_ = -1;
    state_ = State::Stopped;
    playing_.reset();
    return;
  }
  const float v = Clamp01(volume) * system_->GroupVolume(playing_->isMusic());
  // The device is called only when the product of source and group volume differs from the one
  // last sent.
  if (v != sentVolume_) {
    sentVolume_ = v;
    device.SetVolume(voice_, v);
  }
}

}  // namespace engine
