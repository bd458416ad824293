// SPDX-License-Identifier: MIT
#include "engine/audio/SoundCache.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/audio/Synth.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Bump when the file layout or the synthesiser's output for the same recipe changes, so old
// files miss instead of playing stale sound.
constexpr uint32_t kFormatVersion = 1;
constexpr char kMagic[8] = {'T', 'V', 'S', 'N', 'D', 'P', 'C', 'M'};
constexpr uint32_t kByteOrderMark = 0x01020304u;
constexpr const char* kExtension = ".pcm";
constexpr uint64_t kMaxFrames = uint64_t{kAudioSampleRate} * 600;  // no clip of ours is ten minutes long

struct Header {
  char magic[8];
  uint32_t version;
  uint32_t byteOrder;
  uint32_t sampleRate;
  uint32_t channels;
  uint64_t key;
  uint64_t frames;
};
static_assert(sizeof(Header) == 40);

// Clips at least this long (music) are played straight from their mapped file.
constexpr size_t kMapBytes = 256 * 1024;

std::shared_ptr<const AudioSamples> MapSamples(const std::string& path, const Header& header, size_t fileBytes,
                                               size_t count) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  // Private and writable: were anything to write into the samples, it would get a page of its
  // own rather than a fault. Files are only ever replaced whole (renamed over), never cut short
  // in place, so the mapped pages stay readable while the clip lives.
  void* mapping = mmap(nullptr, fileBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE, fd, 0);
  ::close(fd);
  if (mapping == MAP_FAILED) return nullptr;
  // The file checked above may have been replaced since: the mapping must hold the same header.
  if (std::memcmp(mapping, &header, sizeof header) != 0) {
    munmap(mapping, fileBytes);
    return nullptr;
  }
  const auto* data = reinterpret_cast<const int16_t*>(static_cast<const char*>(mapping) + sizeof header);
  return std::make_shared<const AudioSamples>(mapping, fileBytes, data, count);
}

uint64_t Fnv1a(uint64_t h, const void* data, size_t size) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) {
    h ^= p[i];
    h *= 0x100000001b3ull;
  }
  return h;
}

}  // namespace

uint64_t SoundCache::KeyFor(std::string_view recipeText) {
  // The synthesiser's version is part of the key: a change in how recipes sound makes new files.
  const uint32_t params[] = {kFormatVersion, kSynthVersion, static_cast<uint32_t>(kAudioSampleRate),
                             static_cast<uint32_t>(kAudioChannels)};
  uint64_t h = Fnv1a(0xcbf29ce484222325ull, params, sizeof params);
  return Fnv1a(h, recipeText.data(), recipeText.size());
}

std::string SoundCache::PathFor(uint64_t key) const { return fmt::format("{}/{:016x}{}", dir_, key, kExtension); }

std::shared_ptr<const AudioSamples> SoundCache::Load(uint64_t key) const {
  // Regular files only: opening a FIFO in an entry's place would wait for a writer for ever.
  std::error_code regularEc;
  if (!std::filesystem::is_regular_file(PathFor(key), regularEc)) return nullptr;
  std::ifstream in(PathFor(key), std::ios::binary);
  if (!in) return nullptr;
  Header h{};
  if (!in.read(reinterpret_cast<char*>(&h), sizeof h)) return nullptr;
  if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.version != kFormatVersion ||
      h.byteOrder != kByteOrderMark || h.sampleRate != static_cast<uint32_t>(kAudioSampleRate) ||
      h.channels != static_cast<uint32_t>(kAudioChannels) || h.key != key || h.frames > kMaxFrames) {
    return nullptr;
  }
  std::error_code ec;
  const auto size = fs::file_size(PathFor(key), ec);
  if (ec || size != sizeof h + h.frames * kAudioChannels * sizeof(int16_t)) return nullptr;
  const size_t count = static_cast<size_t>(h.frames) * kAudioChannels;
  if (count * sizeof(int16_t) >= kMapBytes)
    if (auto mapped = MapSamples(PathFor(key), h, static_cast<size_t>(size), count)) return mapped;
  std::vector<int16_t> samples(count);
  const auto bytes = static_cast<std::streamsize>(count * sizeof(int16_t));
  if (!in.read(reinterpret_cast<char*>(samples.data()), bytes)) return nullptr;
  return std::make_shared<const AudioSamples>(std::move(samples));
}

bool SoundCache::Save(uint64_t key, const AudioSamples& samples) const {
  std::error_code ec;
  const std::string path = PathFor(key);
  const std::string temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.version = kFormatVersion;
    h.byteOrder = kByteOrderMark;
    h.sampleRate = kAudioSampleRate;
    h.channels = kAudioChannels;
    h.key = key;
    h.frames = samples.size() / kAudioChannels;
    out.write(reinterpret_cast<const char*>(&h), sizeof h);
    out.write(reinterpret_cast<const char*>(samples.data()),
              static_cast<std::streamsize>(samples.size() * sizeof(int16_t)));
    out.flush();
    if (!out) {
      out.close();
      fs::remove(temp, ec);
      return false;
    }
  }
  fs::rename(temp, path, ec);
  if (ec) {
    fs::remove(temp, ec);
    return false;
  }
  return true;
}

bool SoundCache::CreateDirectory() const {
  std::error_code ec;
  // With its parents: the cache folder ($XDG_CACHE_HOME/tovelin) may not be there yet.
  fs::create_directories(dir_, ec);
  return fs::is_directory(dir_, ec);
}

void SoundCache::RemoveAllBut(const std::vector<uint64_t>& keep) const {
  std::vector<std::string> wanted;
  for (uint64_t k : keep) wanted.push_back(fs::path(PathFor(k)).filename().string());
  std::error_code ec;
  std::vector<fs::path> doomed;
  for (const auto& entry : fs::directory_iterator(dir_, ec)) {
    const std::string name = entry.path().filename().string();
    const bool ours = name.ends_with(kExtension) || name.ends_with(std::string(kExtension) + ".tmp");
    if (ours && std::find(wanted.begin(), wanted.end(), name) == wanted.end()) doomed.push_back(entry.path());
  }
  for (const auto& p : doomed) fs::remove(p, ec);
}

}  // namespace engine
