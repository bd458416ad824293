#include "engine/audio/SoundCache.h"

#include <fmt/format.h>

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
  auto samples = std::make_shared<AudioSamples>(static_cast<size_t>(h.frames) * kAudioChannels);
  const auto bytes = static_cast<std::streamsize>(samples->size() * sizeof(int16_t));
  if (!in.read(reinterpret_cast<char*>(samples->data()), bytes)) return nullptr;
  return samples;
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
  fs::create_directory(dir_, ec);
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
