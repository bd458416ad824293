// SPDX-License-Identifier: MIT
#pragma once
// Textures that let SDL's software renderer draw some commands of a DrawList far more cheaply,
// with the very pixels it draws for them otherwise. Main thread only; one renderer at a time.
//
// Resized copies. The renderer resizes a texture into a scratch surface every time a scaled
// copy is drawn, and then blends the result; a picture drawn at the same size frame after frame
// (a panel that stays put while the board under it moves, a pulse that cycles through a few
// sizes) is resized here once and then drawn from its resized copy, texel for pixel. The copy
// is made by the same resize into a surface of the same format, and it is only offered where
// the renderer's own path resizes the whole picture before it blends it: not for turned copies
// (the renderer turns a texture it resized itself a little differently), nor where a copy's own
// clip cuts it inside the target (the renderer then resizes the cut part alone).
//
// A copy is made only when its size is drawn a second time (a zoom that passes through each
// size once costs nothing extra) and takes at most a quarter of the byte budget; copies not
// drawn for a while, or beyond the budget (the least recently drawn first), are released.
//
// A flat tile. A filled shape that is a rectangle of one colour on whole pixels, split along
// the diagonal the renderer fills as two triangles (see DrawCommand::flatRect), is drawn by
// blending a tile of that colour over it: the renderer fills each triangle into a scratch
// surface and blends that, the same blend as the tile's, at a fraction of the cost.
#include <SDL_rect.h>

#include <cstddef>
#include <cstdint>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

struct DrawCommand;

class ReplayCache {
 public:
  ReplayCache() = default;
  ~ReplayCache();
  ReplayCache(const ReplayCache&) = delete;
  ReplayCache& operator=(const ReplayCache&) = delete;

  // Starts frame `frame` on `renderer` (another renderer than last time drops every copy),
  // keeping at most `budgetBytes` of copies.
  void BeginFrame(SDL_Renderer* renderer, long long frame, size_t budgetBytes);

  // The resized copy to draw unturned texture command `c` from (source: its whole area), or null
  // to draw `c` as it is. `clip` is the clip in force (null: none) in a `targetWidth` x
  // `targetHeight` target. May switch the render target briefly to make the copy (and then sets
  // `clip` again).
  SDL_Texture* FindResized(const DrawCommand& c, const SDL_Rect* clip, int targetWidth, int targetHeight);

  // A copy for `c` is held (and is kept through this frame): drawn from it, `c` draws the same
  // pixels cut by any clip as drawn whole, so a partial redraw need not take all of it.
  bool HoldsResized(const DrawCommand& c, int targetWidth, int targetHeight);

  // A tile of kTileSize x kTileSize texels of colour (r, g, b, a), blending, for the renderer
  // of this frame; null when it cannot be made.
  SDL_Texture* FlatTile(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
  static constexpr int kTileSize = 128;

  // Releases every texture (before the renderer goes).
  void Clear();

  size_t bytes() const { return bytes_; }
  size_t size() const { return copies_.size(); }

  // A copy not drawn for this many frames is released.
  static constexpr long long kIdleFrames = 300;

 private:
  struct Key {
    uintptr_t serial = 0;
    SDL_Rect src{};
    int w = 0, h = 0;
    bool operator==(const Key& o) const;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };
  struct Copy {
    SDL_Texture* texture = nullptr;
    size_t bytes = 0;
    long long lastDrawn = 0;
  };
  using Copies = std::unordered_map<Key, Copy, KeyHash>;
  // `c` may be drawn from a resized copy: it draws the same pixels from one.
  bool Eligible(const DrawCommand& c, int targetWidth, int targetHeight) const;
  static Key ResizedKey(const DrawCommand& c);
  // Room for `bytes` more, from copies not drawn this frame, least recently drawn first.
  bool MakeRoom(size_t bytes);
  // `c`'s texture resized into a new target texture, unblended and untinted.
  SDL_Texture* Resize(const DrawCommand& c, const SDL_Rect* clip);
  void Drop(Copies::iterator it);

  SDL_Renderer* renderer_ = nullptr;
  long long frame_ = 0;
  size_t budget_ = 0, bytes_ = 0;
  Copies copies_;
  std::unordered_map<Key, long long, KeyHash> seen_;  // drawn once, by the frame
  SDL_Texture* tile_ = nullptr;
  uint32_t tileColour_ = 0;
};

}  // namespace engine
