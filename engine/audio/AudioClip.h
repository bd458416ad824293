// SPDX-License-Identifier: MIT
#pragma once
// A sound clip: a name, a length in seconds known as soon as its recipe is read, and its
// samples (interleaved stereo int16 at kAudioSampleRate) once they have been synthesised or
// loaded from the sound cache.
//
// Samples are handed over once, from any thread: SetSamples publishes them and ready() turns
// true; samples() is null until then and the buffer never changes afterwards, so the main
// thread reads it without a lock.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

constexpr int kAudioSampleRate = 44100;
constexpr int kAudioChannels = 2;

// A clip's samples, interleaved stereo int16: owned, or read straight from a sound cache file
// mapped into memory (its pages are read in as they are first played, so music that is not
// playing costs no memory). Never changes once made; not copied (ToVector makes a copy).
class AudioSamples {
 public:
  AudioSamples() = default;
  explicit AudioSamples(std::vector<int16_t> samples);
  AudioSamples(size_t count, int16_t value) : AudioSamples(std::vector<int16_t>(count, value)) {}
  // `count` samples at `data` inside the `mappedBytes` mapped at `mapping`, which this unmaps.
  AudioSamples(void* mapping, size_t mappedBytes, const int16_t* data, size_t count);
  ~AudioSamples();
  AudioSamples(const AudioSamples&) = delete;
  AudioSamples& operator=(const AudioSamples&) = delete;

  const int16_t* data() const { return data_; }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  int16_t operator[](size_t i) const { return data_[i]; }
  const int16_t* begin() const { return data_; }
  const int16_t* end() const { return data_ + size_; }
  std::vector<int16_t> ToVector() const { return {begin(), end()}; }
  bool operator==(const AudioSamples& other) const;

 private:
  std::vector<int16_t> owned_;
  const int16_t* data_ = nullptr;
  size_t size_ = 0;
  void* mapping_ = nullptr;
  size_t mappedBytes_ = 0;
};

class AudioClip {
 public:
  // `music` marks a seamless loop (a clip made to repeat); an effect is anything else.
  AudioClip(std::string name, float lengthSeconds, bool music = false);
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  // A clip that plays nothing: length 0, ready at once, no samples.
  static std::shared_ptr<AudioClip> Silent(std::string name);

  const std::string& name() const { return name_; }
  float length() const { return length_; }
  bool isMusic() const { return music_; }
  // Unique for the life of the process (devices key their per-clip data by it).
  uint64_t id() const { return id_; }

  bool ready() const { return ready_.load(std::memory_order_acquire); }
  // The samples once ready(), else null.
  std::shared_ptr<const AudioSamples> samples() const;
  // Stereo frames held once ready (0 before).
  size_t frameCount() const;

  // Publishes the samples; called exactly once per clip.
  void SetSamples(std::shared_ptr<const AudioSamples> samples);

 private:
  std::string name_;
  float length_;
  bool music_;
  uint64_t id_;
  std::shared_ptr<const AudioSamples> samples_;  // written once, before ready_ turns true
  std::atomic<bool> ready_{false};
};

}  // namespace engine
