// SPDX-License-Identifier: MIT
#pragma once
// Rasterised art kept in the data directory between runs, so a later start skips librsvg.
// An entry is named after the sprite, the hash of the SVG file's bytes and the pixel size:
// changing the art changes the hash, and the stale entries of that sprite are removed when the
// new one is written. Entries are zlib-compressed, and the cache holds at most `capBytes` on
// disk: a write that takes it over removes the least recently used entries (a read counts as a
// use) until it is back under nine tenths of the cap. Safe from any thread; writers replace
// entries atomically (write beside, then rename), so a reader sees a whole entry or none.
// Only regular files are read (opened without blocking); an entry whose size does not match
// its header is removed and rebuilt; temporaries of writes that died are removed.
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine::art {

// FNV-1a over the bytes, mixed with the pipeline's version (a change in how art is rasterised
// must not reuse old pixels).
uint64_t ContentHash(std::string_view bytes);

class ArtDiskCache {
 public:
  static constexpr uint64_t kDefaultCapBytes = 32ull << 20;
  // `directory` is created on the first write.
  explicit ArtDiskCache(std::string directory, uint64_t capBytes = kDefaultCapBytes)
      : dir_(std::move(directory)), cap_(capBytes) {}

  // Straight-alpha ARGB8888 pixels, exactly width x height; false when absent or damaged.
  bool Load(std::string_view sprite, uint64_t hash, int width, int height, std::vector<uint32_t>& out) const;
  // False (quietly) when the directory cannot be written: the cache is an optimisation.
  bool Store(std::string_view sprite, uint64_t hash, int width, int height, const std::vector<uint32_t>& pixels) const;
  // Deletes this sprite's entries made from other file contents.
  void RemoveStale(std::string_view sprite, uint64_t hash) const;

  std::string PathFor(std::string_view sprite, uint64_t hash, int width, int height) const;
  // Bytes the entries take on disk now.
  uint64_t DiskBytes() const;

 private:
  static std::string FilePrefix(std::string_view sprite);
  void Evict() const;
  // Once per cache: removes temporaries left by writes that died (untouched for a minute).
  void SweepOnce() const;
  std::string dir_;
  uint64_t cap_;
  mutable std::mutex evicting_;
  mutable std::once_flag swept_;
};

}  // namespace engine::art
