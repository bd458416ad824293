// SPDX-License-Identifier: MIT
#include "app/WindowIcon.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/backend/SdlBackend.h"
#include "engine/platform/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Storage.h"
#include "engine/render/ArtDiskCache.h"
#include "engine/render/ArtRasterizer.h"
#include "engine/render/RenderSystem.h"

namespace app {

// The SVG is read even when its picture is cached, because the hash of its text is part of the
// cache lookup: an edited drawing misses the old entry and is drawn again.
bool ShowWindowIcon(engine::SdlBackend& window, const std::string& assetsDir, int size) {
  constexpr const char* kSprite = "app_icon";
  const std::string path = assetsDir + "/art/" + kSprite + ".svg";
  const auto svg = engine::Storage::ReadAllText(path);
  if (!svg) {
    engine::Debug::LogWarning("No window icon: " + path + " cannot be read");
    return false;
  }
  // Drawn once, then read back from the art's disk cache (as the sprites are): a start that
  // finds all its pictures there never loads the SVG library.
  std::unique_ptr<engine::art::ArtDiskCache> disk;
  // Without a cache directory disk stays null, and the picture is drawn on each call.
  if (const std::string& cache = engine::Storage::CacheDirectory(); !cache.empty()) {
    const int megabytes =
        engine::Prefs::GetInt(engine::RenderSystem::kArtCacheSetting, engine::RenderSystem::kArtCacheDefaultMegabytes);
    // Shifting by 20 turns megabytes into bytes, so 3 becomes 3145728. The minimum of 1 also keeps
    // a negative setting from turning into a huge unsigned size.
    disk = std::make_unique<engine::art::ArtDiskCache>(cache + "/art-cache",
                                                       static_cast<uint64_t>(std::max(1, megabytes)) << 20);
  }
  const uint64_t hash = engine::art::ContentHash(*svg);
  std::vector<uint32_t> pixels;
  if (disk && disk->Load(kSprite, hash, size, size, pixels)) return window.SetIcon(pixels, size);
  std::string error;
  if (!engine::art::RasterizeSvg(*svg, size, size, pixels, error)) {
    engine::Debug::LogWarning("No window icon: " + path + ": " + error);
    return false;
  }
  // Older entries are dropped only after the new one was stored.
  if (disk && disk->Store(kSprite, hash, size, size, pixels)) disk->RemoveStale(kSprite, hash);
  return window.SetIcon(pixels, size);
}

}  // namespace app
