// SPDX-License-Identifier: MIT
#pragma once
// Rendered text as textures, per renderer. A block is drawn white (glyphs) plus, when it has an
// outline, a second white texture of the outlined glyphs; colours are applied when drawing
// (colour and alpha mod), so colour and fade animations never re-render text. Blocks are keyed
// by (text, point size, weight, outline, wrap width, alignment) and dropped once unused for a
// few seconds of frames. Main thread only.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render/FontLibrary.h"
#include "engine/render/TextAlignment.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class TextCache {
 public:
  TextCache() = default;
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  struct Block {
    SDL_Texture* glyphs = nullptr;
    SDL_Texture* outline = nullptr;  // null without an outline
    int width = 0, height = 0;       // glyph texture, pixels
    int outlineWidth = 0, outlineHeight = 0;
    int pointSize = 0;
    long long lastUsed = 0;
  };
  struct Request {
    std::string_view text;
    int pointSize = 16;
    bool bold = false;
    int outline = 0;                            // pixels at pointSize
    int wrapWidth = 0;                          // pixels at pointSize; 0 breaks lines only at '\n'
    TextAlignment align = TextAlignment::Left;  // of lines within the block
  };
  // Null for empty text or when no font is available.
  const Block* Get(SDL_Renderer* renderer, const Request& request);

  // Point sizes come in buckets (exact to 16, then eight per doubling) so text that scales in
  // an animation is rendered at a handful of sizes and drawn scaled.
  static int BucketPointSize(float pointSize);
  float CapHeightRatio(bool bold) { return fonts_.CapHeightRatio(bold); }

  void SetFrame(long long frame) {
    frame_ = frame;
    fonts_.SetFrame(frame);
  }
  // Drops the blocks, and closes the fonts, unused for more than `maxIdleFrames` frames.
  void Trim(long long maxIdleFrames);
  void ReleaseRenderer(SDL_Renderer* renderer);
  size_t size() const { return blocks_.size(); }

 private:
  FontLibrary fonts_;
  std::unordered_map<std::string, Block> blocks_;  // by renderer (its address first), then request
  std::string key_;
  long long frame_ = 0;
};

}  // namespace engine
