#pragma once
// The game's typeface, found at run time: $TOVELIN_FONT when it names a readable file, else the
// rounded Comfortaa faces (fonts-comfortaa), else DejaVu Sans (fonts-dejavu-core). One
// TTF_Font per face, resized per use (TTF_SetFontSize). SDL_ttf is started on first use.
// Main thread only.
#include <string>

typedef struct _TTF_Font TTF_Font;

namespace engine {

class FontLibrary {
 public:
  FontLibrary() = default;
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // The face set to `pointSize` (pixels per em) with bold either from a bold file or synthesised;
  // null when no font can be opened (logged once).
  TTF_Font* Face(bool bold, int pointSize);
  // Height of a capital letter per point of size (about 0.7 for most faces).
  float CapHeightRatio(bool bold);
  const std::string& FilePath(bool bold);

 private:
  struct Loaded {
    TTF_Font* font = nullptr;
    std::string path;
    bool syntheticBold = false;
    float capRatio = 0.72f;
    int size = 0;
    bool tried = false;
  };
  Loaded& Load(bool bold);
  bool ttfStarted_ = false;
  bool loggedMissing_ = false;
  Loaded faces_[2];
};

}  // namespace engine
