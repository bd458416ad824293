// SPDX-License-Identifier: MIT
#pragma once
// The game's typeface, found at run time: $TOVELIN_FONT when it names a readable file, else the
// rounded Comfortaa faces (fonts-comfortaa), else DejaVu Sans (fonts-dejavu-core), each looked
// up by family name (FontLookup.h), then at its Debian path as the last resort. Each file is
// read into memory once; every (weight, point size, outline) in use has a TTF_Font of its own,
// so the glyphs SDL_ttf has rendered for it stay in that font's cache (setting a font's size or
// outline empties it). At most kMaxFaces are open (the least recently used is closed first), and
// Trim closes the ones left unused. SDL_ttf is started on first use. Main thread only.
#include <cstddef>
#include <string>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace engine {

class FontLibrary {
 public:
  static constexpr size_t kMaxFaces = 8;

  FontLibrary() = default;
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // The face at `pointSize` (pixels per em), bold either from a bold file or synthesised, with
  // `outline` pixels of outline (0: none); null when no font can be opened (logged once). The
  // font belongs to the library and may be closed by the next call: use it before asking again,
  // and leave its size, style and outline as they are.
  TTF_Font* Face(bool bold, int pointSize, int outline = 0);
  // The frame uses are counted in (for Trim).
  void SetFrame(long long frame) { frame_ = frame; }
  // Closes the fonts not used in the last `maxIdleFrames` frames.
  void Trim(long long maxIdleFrames);
  // Height of a capital letter per point of size (about 0.7 for most faces).
  float CapHeightRatio(bool bold);
  const std::string& FilePath(bool bold);

 private:
  struct Loaded {
    std::string path;
    void* bytes = nullptr;  // the whole file (SDL_LoadFile)
    size_t length = 0;
    bool syntheticBold = false;
    float capRatio = 0.72f;
    bool tried = false;
  };
  struct Sized {
    TTF_Font* font = nullptr;
    bool bold = false;
    int pointSize = 0;
    int outline = 0;
    unsigned long long lastUse = 0;  // order of use, for closing the least recent
    long long lastFrame = 0;
  };
  Loaded& Load(bool bold);
  TTF_Font* Open(const Loaded& file, int pointSize, int outline);
  bool ttfStarted_ = false;
  bool loggedMissing_ = false;
  Loaded faces_[2];
  std::vector<Sized> sized_;
  unsigned long long uses_ = 0;
  long long frame_ = 0;
};

}  // namespace engine
