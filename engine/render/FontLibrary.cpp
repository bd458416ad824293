// SPDX-License-Identifier: MIT
#include "engine/render/FontLibrary.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "engine/platform/Log.h"
#include "engine/render/FontLookup.h"

namespace engine {
namespace {

// Finds, opens and caches the fonts that text is drawn with. Load settles a weight's file once,
// reads its bytes and measures its capitals; Face then reuses an open font of the same weight,
// size and outline, or has Open make one. Open fonts read from the bytes Load keeps, so those must
// outlive them. Null bytes mark a weight without a usable font.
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
  // Fonts go first because they still read from the face bytes, and TTF_Quit comes last because
  // closing a font needs SDL_ttf running.
  for (Sized& s : sized_) TTF_CloseFont(s.font);
  for (Loaded& f : faces_) SDL_free(f.bytes);
  if (ttfStarted_) TTF_Quit();
}

FontLibrary::Loaded& FontLibrary::Load(bool bold) {
  Loaded& f = faces_[bold ? 1 : 0];
  if (f.tried) return f;
  // Set before the steps that can fail, so a failed weight is not searched for and logged again on
  // each request.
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
    // By family name, as other programs find fonts; the Debian paths only when that finds
    // neither (no fontconfig in this build, or none of its faces installed).
    for (const char* family : {"Comfortaa", "DejaVu Sans"}) {
      if (auto found = FindFontFamily(family, bold)) {
        f.path = found->path;
        // The first family found wins in whatever weight it has: a regular Comfortaa with drawn
        // bold is taken over a real bold DejaVu Sans.
        f.syntheticBold = bold && !found->bold;
        break;
      }
    }
  }
  if (f.path.empty()) {
    const char* comfortaaBold = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";
    const char* comfortaa = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Regular.ttf";
    const char* dejavuBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    const char* dejavu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    // Here a real bold file of either family comes before a regular one, unlike in the lookup by
    // name.
    f.path = bold ? FirstReadable({comfortaaBold, dejavuBold, comfortaa, dejavu})
                  : FirstReadable({comfortaa, comfortaaBold, dejavu, dejavuBold});
    f.syntheticBold = bold && f.path != comfortaaBold && f.path != dejavuBold;
  }
  if (f.path.empty()) {
    if (!loggedMissing_) Debug::LogError("Text is off: no font found (install fonts-comfortaa or set TOVELIN_FONT)");
    loggedMissing_ = true;
    return f;
  }
  f.bytes = SDL_LoadFile(f.path.c_str(), &f.length);
  if (!f.bytes) {
    Debug::LogError("Could not read the font " + f.path + ": " + SDL_GetError());
    return f;
  }
  TTF_Font* measure = Open(f, kMeasureSize, 0);
  if (!measure) {
    Debug::LogError("Could not open the font " + f.path + ": " + TTF_GetError());
    SDL_free(f.bytes);
    f.bytes = nullptr;
    return f;
  }
  int minx, maxx, miny, maxy, advance;
  // maxy is the top of the H above the baseline in pixels: 46 at size 64 gives 46 / 64 = 0.71875.
  // When the glyph cannot be measured, the default ratio stays.
  if (TTF_GlyphMetrics32(measure, 'H', &minx, &maxx, &miny, &maxy, &advance) == 0 && maxy > 0)
    f.capRatio = static_cast<float>(maxy) / kMeasureSize;
  TTF_CloseFont(measure);
  return f;
}

TTF_Font* FontLibrary::Open(const Loaded& file, int pointSize, int outline) {
  // The bytes stay with the library: every font of the file reads the same copy.
  SDL_RWops* source = SDL_RWFromConstMem(file.bytes, static_cast<int>(file.length));
  // The 1 hands the stream to SDL_ttf, which closes it with the font or when opening fails; the
  // bytes behind it are not freed.
  TTF_Font* font = source ? TTF_OpenFontRW(source, 1, pointSize) : nullptr;
  if (!font) return nullptr;
  if (file.syntheticBold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
  if (outline > 0) TTF_SetFontOutline(font, outline);
  return font;
}

TTF_Font* FontLibrary::Face(bool bold, int pointSize, int outline) {
  Loaded& f = Load(bold);
  if (!f.bytes) return nullptr;
  // Each request gets a higher number, so lastUse orders fonts even within one frame.
  ++uses_;
  for (Sized& s : sized_) {
    if (s.bold == bold && s.pointSize == pointSize && s.outline == outline) {
      s.lastUse = uses_;
      s.lastFrame = frame_;
      return s.font;
    }
  }
  TTF_Font* font = Open(f, pointSize, outline);
  if (!font) {
    Debug::LogWarning("Could not open the font " + f.path + " at " + std::to_string(pointSize) +
                      " points: " + TTF_GetError());
    return nullptr;
  }
  // Room is made only after the new font has opened, so a failed open costs no cached font.
  if (sized_.size() >= kMaxFaces) {
    auto oldest = std::min_element(sized_.begin(), sized_.end(),
                                   [](const Sized& a, const Sized& b) { return a.lastUse < b.lastUse; });
    TTF_CloseFont(oldest->font);
    sized_.erase(oldest);
  }
  sized_.push_back({font, bold, pointSize, outline, uses_, frame_});
  return font;
}

void FontLibrary::Trim(long long maxIdleFrames) {
  std::erase_if(sized_, [&](const Sized& s) {
    // With maxIdleFrames 180, a font last used in frame 100 is kept through frame 280 and closed
    // at 281.
    if (frame_ - s.lastFrame <= maxIdleFrames) return false;
    TTF_CloseFont(s.font);
    return true;
  });
}

float FontLibrary::CapHeightRatio(bool bold) { return Load(bold).capRatio; }

const std::string& FontLibrary::FilePath(bool bold) { return Load(bold).path; }

}  // namespace engine
