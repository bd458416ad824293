#include "engine/render/ArtDiskCache.h"

#include <fmt/format.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

namespace engine::art {
namespace {

constexpr uint32_t kMagic = 0x43415654;  // "TVAC"
constexpr uint32_t kVersion = 1;

struct Header {
  uint32_t magic, version, width, height;
};

}  // namespace

uint64_t ContentHash(std::string_view bytes) {
  uint64_t h = 1469598103934665603ull ^ (static_cast<uint64_t>(kVersion) * 0x9e3779b97f4a7c15ull);
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

std::string ArtDiskCache::FilePrefix(std::string_view sprite) {
  // Sprite names may hold folders; keep each entry a plain file name.
  std::string name(sprite);
  for (char& c : name)
    if (c == '/' || c == '\\' || c == '@') c = '~';
  return name + "@";
}

std::string ArtDiskCache::PathFor(std::string_view sprite, uint64_t hash, int width, int height) const {
  return fmt::format("{}/{}{:016x}@{}x{}.argb", dir_, FilePrefix(sprite), hash, width, height);
}

bool ArtDiskCache::Load(std::string_view sprite, uint64_t hash, int width, int height, std::vector<uint32_t>& out) const {
  std::FILE* f = std::fopen(PathFor(sprite, hash, width, height).c_str(), "rb");
  if (!f) return false;
  Header h{};
  bool ok = std::fread(&h, sizeof h, 1, f) == 1 && h.magic == kMagic && h.version == kVersion &&
            h.width == static_cast<uint32_t>(width) && h.height == static_cast<uint32_t>(height);
  if (ok) {
    out.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    ok = std::fread(out.data(), 4, out.size(), f) == out.size();
  }
  std::fclose(f);
  return ok;
}

bool ArtDiskCache::Store(std::string_view sprite, uint64_t hash, int width, int height,
                         const std::vector<uint32_t>& pixels) const {
  std::error_code ec;
  fs::create_directories(dir_, ec);
  const std::string path = PathFor(sprite, hash, width, height);
  static std::atomic<unsigned> serial{0};
  const std::string temp = fmt::format("{}.{}-{}.tmp", path, ::getpid(), serial++);
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) return false;
  Header h{kMagic, kVersion, static_cast<uint32_t>(width), static_cast<uint32_t>(height)};
  bool ok = std::fwrite(&h, sizeof h, 1, f) == 1 && std::fwrite(pixels.data(), 4, pixels.size(), f) == pixels.size();
  ok = (std::fclose(f) == 0) && ok;
  if (ok) ok = std::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) std::remove(temp.c_str());
  return ok;
}

void ArtDiskCache::RemoveStale(std::string_view sprite, uint64_t hash) const {
  const std::string prefix = FilePrefix(sprite);
  const std::string current = fmt::format("{}{:016x}@", prefix, hash);
  std::error_code ec;
  fs::directory_iterator it(dir_, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.compare(0, prefix.size(), prefix) == 0 && name.compare(0, current.size(), current) != 0 &&
        name.find(".argb") != std::string::npos) {
      std::error_code rmErr;
      fs::remove(it->path(), rmErr);
    }
  }
}

}  // namespace engine::art
