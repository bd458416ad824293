#include "engine/render/FontLibrary.h"

#include <SDL_ttf.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>

#include "engine/platform/Log.h"

namespace engine {
namespace {

constexpr int kMeasureSize = 64;

bool Readable(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

std::string FirstReadable(std::initializer_list<const char*> paths) {
  for (const char* p : paths)
    if (Readable(p)) return p;
  return {};
}

}  // namespace

FontLibrary::~FontLibrary() {
  for (Loaded& f : faces_)
    if (f.font) TTF_CloseFont(f.font);
  if (ttfStarted_) TTF_Quit();
}

FontLibrary::Loaded& FontLibrary::Load(bool bold) {
  Loaded& f = faces_[bold ? 1 : 0];
  if (f.tried) return f;
  f.tried = true;
  if (!ttfStarted_) {
    if (TTF_Init() != 0) {
      Debug::LogError(std::string("Text is off: SDL_ttf did not start (") + TTF_GetError() + ")");
      return f;
    }
    ttfStarted_ = true;
  }
  // A chosen file serves both weights; bold is then drawn by SDL_ttf.
  const char* chosen = std::getenv("TOVELIN_FONT");
  if (chosen && Readable(chosen)) {
    f.path = chosen;
    f.syntheticBold = bold;
  } else {
    if (chosen && *chosen) Debug::LogWarning(std::string("TOVELIN_FONT is not a readable file: ") + chosen);
    const char* comfortaaBold = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";
    const char* comfortaa = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Regular.ttf";
    const char* dejavuBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    const char* dejavu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    f.path = bold ? FirstReadable({comfortaaBold, dejavuBold, comfortaa, dejavu})
                  : FirstReadable({comfortaa, comfortaaBold, dejavu, dejavuBold});
    f.syntheticBold = bold && f.path != comfortaaBold && f.path != dejavuBold;
  }
  if (f.path.empty()) {
    if (!loggedMissing_) Debug::LogError("Text is off: no font found (install fonts-comfortaa or set TOVELIN_FONT)");
    loggedMissing_ = true;
    return f;
  }
  f.font = TTF_OpenFont(f.path.c_str(), kMeasureSize);
  if (!f.font) {
    Debug::LogError("Could not open the font " + f.path + ": " + TTF_GetError());
    return f;
  }
  f.size = kMeasureSize;
  if (f.syntheticBold) TTF_SetFontStyle(f.font, TTF_STYLE_BOLD);
  int minx, maxx, miny, maxy, advance;
  if (TTF_GlyphMetrics32(f.font, 'H', &minx, &maxx, &miny, &maxy, &advance) == 0 && maxy > 0)
    f.capRatio = static_cast<float>(maxy) / kMeasureSize;
  return f;
}

TTF_Font* FontLibrary::Face(bool bold, int pointSize) {
  Loaded& f = Load(bold);
  if (!f.font) return nullptr;
  if (f.size != pointSize && TTF_SetFontSize(f.font, pointSize) == 0) f.size = pointSize;
  return f.font;
}

float FontLibrary::CapHeightRatio(bool bold) { return Load(bold).capRatio; }

const std::string& FontLibrary::FilePath(bool bold) { return Load(bold).path; }

}  // namespace engine
