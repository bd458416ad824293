// SPDX-License-Identifier: MIT
#include "engine/render/FontLookup.h"

#include <filesystem>
#include <system_error>

#if defined(TOVELIN_HAVE_FONTCONFIG) && !defined(__EMSCRIPTEN__)
#include <fontconfig/fontconfig.h>
#define TOVELIN_USE_FONTCONFIG 1
#endif

namespace engine {

#ifdef TOVELIN_USE_FONTCONFIG

std::optional<FoundFont> FindFontFamily(const std::string& family, bool bold) {
  // The library's own configuration, made once and kept: FcFini is never called, for cairo
  // reads the same configuration when it draws text.
  if (!FcInit()) return std::nullopt;
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return std::nullopt;
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return std::nullopt;

  std::optional<FoundFont> found;
  FcChar8* matchedFamily = nullptr;
  FcChar8* file = nullptr;
  // fontconfig always answers with some font: only the family asked for is taken.
  if (FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch &&
      FcStrCmpIgnoreCase(matchedFamily, reinterpret_cast<const FcChar8*>(family.c_str())) == 0 &&
      FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
    std::error_code ec;
    const std::string path = reinterpret_cast<const char*>(file);
    if (std::filesystem::is_regular_file(path, ec)) {
      int weight = FC_WEIGHT_REGULAR;
      FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
      found = FoundFont{path, weight >= FC_WEIGHT_BOLD};
    }
  }
  FcPatternDestroy(match);
  return found;
}

#else

std::optional<FoundFont> FindFontFamily(const std::string&, bool) { return std::nullopt; }

#endif

}  // namespace engine
