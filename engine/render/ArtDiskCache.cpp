// SPDX-License-Identifier: MIT
#include "engine/render/ArtDiskCache.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

namespace engine::art {
namespace {

// Keeps rasterised pixels on disk between runs, one zlib-packed file per sprite, content hash and
// pixel size. The file name is the whole index: lookups build the path from the key, and the
// cleanup passes recognise files by prefix or suffix, so the name format must stay the same across
// all of them. Writing goes through a temporary file and a rename, then trims the directory to its
// byte cap, oldest use first. Reading refreshes the file's modification time, which is what that
// trimming sorts by. Failures are reported as false, so a caller can treat them as a miss.
constexpr uint32_t kMagic = 0x43415654;  // "TVAC"
constexpr uint32_t kVersion = 2;

// Written to disk as raw memory, 20 bytes in the machine's byte order, followed directly by the
// packed pixels. A change of layout needs a new kVersion.
struct Header {
  uint32_t magic, version, width, height, packedBytes;
};

bool IsEntry(const std::string& name) { return name.size() > 5 && name.compare(name.size() - 5, 5, ".argb") == 0; }

}  // namespace

// Seeding with kVersion gives every file a new hash when the format changes, so old entries are no
// longer looked up and RemoveStale sees them as outdated.
uint64_t ContentHash(std::string_view bytes) {
  uint64_t h = 1469598103934665603ull ^ (static_cast<uint64_t>(kVersion) * 0x9e3779b97f4a7c15ull);
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

// The closing '@' marks where the name ends, so the prefix "cat@" does not match files of
// "catfish". That works only because '@' inside a name is replaced: "ui/heart" becomes
// "ui~heart@".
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

bool ArtDiskCache::Load(std::string_view sprite, uint64_t hash, int width, int height,
                        std::vector<uint32_t>& out) const {
  SweepOnce();
  const std::string path = PathFor(sprite, hash, width, height);
  // Without blocking, and regular files only: a FIFO or a device in an entry's place is no
  // entry, and the rebuilt one replaces it.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  std::FILE* f = ::fdopen(fd, "rb");
  if (!f) {
    ::close(fd);
    return false;
  }
  Header h{};
  const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
  // The bound on packedBytes is checked before the buffer is sized from it, so a damaged header
  // cannot ask for a huge allocation.
  bool ok = std::fread(&h, sizeof h, 1, f) == 1 && h.magic == kMagic && h.version == kVersion &&
            h.width == static_cast<uint32_t>(width) && h.height == static_cast<uint32_t>(height) &&
            h.packedBytes <= compressBound(static_cast<uLong>(pixels * 4));
  // An entry cut short or grown past its header's size (a disk error, a copy gone wrong) is
  // damaged even if what is there unpacks: it is removed and rebuilt.
  const bool sizeMatches = ok && static_cast<uint64_t>(st.st_size) == sizeof h + uint64_t{h.packedBytes};
  std::vector<unsigned char> packed;
  if (ok && sizeMatches) {
    packed.resize(h.packedBytes);
    ok = std::fread(packed.data(), 1, packed.size(), f) == packed.size();
  }
  std::fclose(f);
  if (ok && !sizeMatches) {
    ::unlink(path.c_str());
    return false;
  }
  if (ok) {
    // `out` is resized before unpacking, so after a failed unpack it no longer holds its old
    // contents; only the return value tells whether the pixels are usable.
    out.resize(pixels);
    uLongf size = static_cast<uLongf>(pixels * 4);
    ok = uncompress(reinterpret_cast<Bytef*>(out.data()), &size, packed.data(), static_cast<uLong>(packed.size())) ==
             Z_OK &&
         size == pixels * 4;
  }
  // A read is a use: the entry moves to the back of the eviction order.
  if (ok) ::utimensat(AT_FDCWD, path.c_str(), nullptr, 0);
  return ok;
}

bool ArtDiskCache::Store(std::string_view sprite, uint64_t hash, int width, int height,
                         const std::vector<uint32_t>& pixels) const {
  SweepOnce();
  const uLong raw = static_cast<uLong>(pixels.size() * 4);
  std::vector<unsigned char> packed(compressBound(raw));
  uLongf packedSize = static_cast<uLongf>(packed.size());
  // The fastest level: art is mostly flat colour and transparent space, which packs well anyway.
  if (compress2(packed.data(), &packedSize, reinterpret_cast<const Bytef*>(pixels.data()), raw, 1) != Z_OK)
    return false;
  // Such an entry would be the newest file, so Evict would delete all the older ones before
  // reaching it.
  if (packedSize > cap_) return false;
  std::error_code ec;
  fs::create_directories(dir_, ec);
  const std::string path = PathFor(sprite, hash, width, height);
  static std::atomic<unsigned> serial{0};
  // Process id and counter keep simultaneous writers of the same entry apart. The ".tmp" ending
  // hides the file from IsEntry and lets SweepOnce find it.
  const std::string temp = fmt::format("{}.{}-{}.tmp", path, ::getpid(), serial++);
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) return false;
  Header h{kMagic, kVersion, static_cast<uint32_t>(width), static_cast<uint32_t>(height),
           static_cast<uint32_t>(packedSize)};
  bool ok = std::fwrite(&h, sizeof h, 1, f) == 1 && std::fwrite(packed.data(), 1, packedSize, f) == packedSize;
  // fclose comes first in the expression so the file is closed even after a failed write; its
  // result counts because buffered bytes may only reach the disk here.
  ok = (std::fclose(f) == 0) && ok;
  // Both names are in one directory, so the rename replaces an old entry in one step and a reader
  // sees either the old file or the complete new one.
  if (ok) ok = std::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) std::remove(temp.c_str());
  if (ok) Evict();
  return ok;
}

// Called at the start of both Load and Store; call_once makes other threads wait until the first
// sweep has ended.
void ArtDiskCache::SweepOnce() const {
  std::call_once(swept_, [this] {
    // Temporaries of writes that died half-way (a kill, a power cut) are never renamed into
    // place; a minute old, none is still being written.
    const auto cutoff = fs::file_time_type::clock::now() - std::chrono::minutes(1);
    std::error_code ec;
    for (fs::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec)) {
      const std::string name = it->path().filename().string();
      if (name.size() < 4 || name.compare(name.size() - 4, 4, ".tmp") != 0) continue;
      std::error_code e;
      if (!it->is_regular_file(e) || e || it->last_write_time(e) > cutoff || e) continue;
      fs::remove(it->path(), e);
    }
  });
}

uint64_t ArtDiskCache::DiskBytes() const {
  uint64_t total = 0;
  std::error_code ec;
  for (fs::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code sizeErr;
    if (IsEntry(it->path().filename().string())) total += it->file_size(sizeErr);
  }
  return total;
}

// The lock keeps two threads from counting and deleting the same files at once.
void ArtDiskCache::Evict() const {
  std::lock_guard lock(evicting_);
  struct File {
    fs::path path;
    uint64_t bytes;
    timespec used;
  };
  std::vector<File> files;
  uint64_t total = 0;
  std::error_code ec;
  for (fs::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec)) {
    if (!IsEntry(it->path().filename().string())) continue;
    struct stat st {};
    if (::stat(it->path().c_str(), &st) != 0) continue;
    files.push_back({it->path(), static_cast<uint64_t>(st.st_size), st.st_mtim});
    total += static_cast<uint64_t>(st.st_size);
  }
  if (total <= cap_) return;
  std::sort(files.begin(), files.end(), [](const File& a, const File& b) {
    return a.used.tv_sec != b.used.tv_sec ? a.used.tv_sec < b.used.tv_sec : a.used.tv_nsec < b.used.tv_nsec;
  });
  // Going below the cap leaves room for later stores, which would otherwise each have to delete
  // something. With a cap of 1000 bytes, a total of 1001 is cut to 900 or less.
  const uint64_t target = cap_ / 10 * 9;
  for (const File& file : files) {
    if (total <= target) break;
    std::error_code rmErr;
    if (fs::remove(file.path, rmErr)) total -= file.bytes;
  }
}

// Removes the sprite's entries made from other contents; those with the current hash stay,
// whatever their size in pixels.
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
