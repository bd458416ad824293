// SPDX-License-Identifier: MIT
#include "engine/audio/AudioClip.h"

#include <sys/mman.h>

#include <algorithm>
#include <cassert>

namespace engine {
namespace {
// Atomic, so clips created on different threads still get distinct ids. Counting starts at 1.
std::atomic<uint64_t> g_nextClipId{1};
}

// data_ may point into owned_ because owned_ is declared first, hence initialised first, and the
// object cannot be copied or moved.
AudioSamples::AudioSamples(std::vector<int16_t> samples)
    : owned_(std::move(samples)), data_(owned_.data()), size_(owned_.size()) {}

AudioSamples::AudioSamples(void* mapping, size_t mappedBytes, const int16_t* data, size_t count)
    : data_(data), size_(count), mapping_(mapping), mappedBytes_(mappedBytes) {}

AudioSamples::~AudioSamples() {
  // Unmapping needs the start of the mapping, since data_ may lie further in. Owned samples have
  // no mapping and are freed by the vector.
  if (mapping_) munmap(mapping_, mappedBytes_);
}

bool AudioSamples::operator==(const AudioSamples& other) const {
  // Compares contents, so an owned and a mapped buffer can be equal.
  return std::equal(begin(), end(), other.begin(), other.end());
}

AudioClip::AudioClip(std::string name, float lengthSeconds, bool music)
    : name_(std::move(name)), length_(lengthSeconds > 0 ? lengthSeconds : 0), music_(music), id_(g_nextClipId++) {}

std::shared_ptr<AudioClip> AudioClip::Silent(std::string name) {
  auto clip = std::make_shared<AudioClip>(std::move(name), 0.f);
  clip->SetSamples(std::make_shared<const AudioSamples>());
  return clip;
}

std::shared_ptr<const AudioSamples> AudioClip::samples() const {
  // ready() loads with acquire, pairing with the release store in SetSamples, so samples_ is read
  // only after its write is visible.
  if (!ready()) return nullptr;
  return samples_;
}

size_t AudioClip::frameCount() const {
  auto s = samples();
  // 88200 samples make 44100 frames.
  return s ? s->size() / kAudioChannels : 0;
}

void AudioClip::SetSamples(std::shared_ptr<const AudioSamples> samples) {
  assert(!ready() && "a clip's samples are handed over once");
  assert(samples);
  // With asserts compiled out, a second or null hand-over is ignored.
  if (ready() || !samples) return;
  samples_ = std::move(samples);
  ready_.store(true, std::memory_order_release);
}

}  // namespace engine
