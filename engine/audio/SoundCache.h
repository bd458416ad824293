// SPDX-License-Identifier: MIT
#pragma once
// The on-disk cache of synthesised clips, so that later starts skip synthesis. One file per
// recipe, named by a hash of the recipe text (and of everything else that changes the
// samples), holding a small header and the raw interleaved stereo int16 samples. A file that
// is missing, short, or written for another key or format simply misses.
// Safe to use from any thread (it touches only the paths it is given).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

class SoundCache {
 public:
  explicit SoundCache(std::string directory) : dir_(std::move(directory)) {}
  const std::string& directory() const { return dir_; }

  // The key of a recipe's samples at kAudioSampleRate.
  static uint64_t KeyFor(std::string_view recipeText);
  std::string PathFor(uint64_t key) const;

  // The cached samples, when a whole, valid file for `key` exists.
  std::shared_ptr<const AudioSamples> Load(uint64_t key) const;
  // Makes the cache directory inside its (existing) parent; true when it exists.
  bool CreateDirectory() const;
  // Writes beside the target and renames over it, so readers never see a part-written file.
  // False when the directory or file cannot be written.
  bool Save(uint64_t key, const AudioSamples& samples) const;
  // Deletes cache files (and left-over temporary files) whose key is not in `keep`.
  void RemoveAllBut(const std::vector<uint64_t>& keep) const;

 private:
  std::string dir_;
};

}  // namespace engine
