#pragma once
// Rasterised art kept in the data directory between runs, so a later start skips librsvg.
// An entry is named after the sprite, the hash of the SVG file's bytes and the pixel size:
// changing the art changes the hash, and the stale entries of that sprite are removed when the
// new one is written. Safe from any thread; writers replace entries atomically (write beside,
// then rename), so a reader sees a whole entry or none.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine::art {

// FNV-1a over the bytes, mixed with the pipeline's version (a change in how art is rasterised
// must not reuse old pixels).
uint64_t ContentHash(std::string_view bytes);

class ArtDiskCache {
 public:
  // `directory` is created on the first write.
  explicit ArtDiskCache(std::string directory) : dir_(std::move(directory)) {}

  // Straight-alpha ARGB8888 pixels, exactly width x height; false when absent or damaged.
  bool Load(std::string_view sprite, uint64_t hash, int width, int height, std::vector<uint32_t>& out) const;
  // False (quietly) when the directory cannot be written: the cache is an optimisation.
  bool Store(std::string_view sprite, uint64_t hash, int width, int height, const std::vector<uint32_t>& pixels) const;
  // Deletes this sprite's entries made from other file contents.
  void RemoveStale(std::string_view sprite, uint64_t hash) const;

  std::string PathFor(std::string_view sprite, uint64_t hash, int width, int height) const;

 private:
  static std::string FilePrefix(std::string_view sprite);
  std::string dir_;
};

}  // namespace engine::art
