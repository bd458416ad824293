// SPDX-License-Identifier: MIT
#pragma once
// Finds an installed font by its family name the way the desktop's other programs do: through
// fontconfig, so that fonts in the player's own folders, other distributions' paths and the
// system's font settings all count. Builds without fontconfig (the browser, or
// TOVELIN_FONTCONFIG=OFF) find nothing here and fall back on known paths (FontLibrary).
#include <optional>
#include <string>

namespace engine {

struct FoundFont {
  std::string path;   // a readable font file
  bool bold = false;  // the file's own weight is bold (else bold must be drawn by SDL_ttf)
};

// The installed file of `family` (matched case-insensitively; fontconfig's nearest other family
// does not count) at the weight asked for, or its nearest weight; none when the family is not
// installed or the build has no fontconfig. Blocking (fontconfig reads its cache on first use).
std::optional<FoundFont> FindFontFamily(const std::string& family, bool bold);

}  // namespace engine
