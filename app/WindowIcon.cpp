#include "app/WindowIcon.h"

#include <cstdint>
#include <vector>

#include "engine/backend/SdlBackend.h"
#include "engine/platform/Log.h"
#include "engine/platform/Storage.h"
#include "engine/render/ArtRasterizer.h"

namespace app {

bool ShowWindowIcon(engine::SdlBackend& window, const std::string& assetsDir, int size) {
  const std::string path = assetsDir + "/art/app_icon.svg";
  const auto svg = engine::Storage::ReadAllText(path);
  if (!svg) {
    engine::Debug::LogWarning("No window icon: " + path + " cannot be read");
    return false;
  }
  std::vector<uint32_t> pixels;
  std::string error;
  if (!engine::art::RasterizeSvg(*svg, size, size, pixels, error)) {
    engine::Debug::LogWarning("No window icon: " + path + ": " + error);
    return false;
  }
  return window.SetIcon(pixels, size);
}

}  // namespace app
