// SPDX-License-Identifier: MIT
#include "engine/render/ReplayCache.h"

#include <SDL.h>

#include <algorithm>
#include <iterator>

#include "engine/render/DrawList.h"

namespace engine {

// Position, tint and blend mode are not part of the key, so a picture that moves or changes colour
// still finds its copy.
bool ReplayCache::Key::operator==(const Key& o) const {
  return serial == o.serial && src.x == o.src.x && src.y == o.src.y && src.w == o.src.w && src.h == o.src.h &&
         w == o.w && h == o.h;
}

size_t ReplayCache::KeyHash::operator()(const Key& k) const {
  uint64_t h = k.serial * 0x9e3779b97f4a7c15ull;
  // The cast to 32 bits keeps a negative coordinate from sign-extending into the upper half of the
  // hash.
  for (int v : {k.src.x, k.src.y, k.src.w, k.src.h, k.w, k.h}) h = (h ^ static_cast<uint32_t>(v)) * 0x100000001b3ull;
  return static_cast<size_t>(h ^ (h >> 29));
}

ReplayCache::~ReplayCache() { Clear(); }

// Also forgets the renderer, so FlatTile and the resized lookups return nothing until the next
// BeginFrame. Must run while the renderer still exists, since its textures are destroyed here.
void ReplayCache::Clear() {
  for (auto& [key, copy] : copies_) SDL_DestroyTexture(copy.texture);
  copies_.clear();
  seen_.clear();
  bytes_ = 0;
  if (tile_) SDL_DestroyTexture(tile_);
  tile_ = nullptr;
  renderer_ = nullptr;
}

SDL_Texture* ReplayCache::FlatTile(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  if (!renderer_) return nullptr;
  // Packed in ARGB8888 order: (255, 0, 0, 128) becomes 0x80FF0000.
  const uint32_t colour = static_cast<uint32_t>(a) << 24 | static_cast<uint32_t>(r) << 16 |
                          static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b);
  if (!tile_) {
    tile_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kTileSize, kTileSize);
    if (!tile_) return nullptr;
    SDL_SetTextureBlendMode(tile_, SDL_BLENDMODE_BLEND);
    // The complement can never equal the wanted colour, so a new tile, whose texels are undefined,
    // is filled below.
    tileColour_ = ~colour;
  }
  if (colour != tileColour_) {
    // (Locking waits for copies of the tile already queued.)
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(tile_, nullptr, &pixels, &pitch) != 0) return nullptr;
    for (int y = 0; y < kTileSize; ++y) {
      // Pitch is in bytes and may exceed kTileSize * 4, so rows are stepped as bytes before the
      // cast.
      auto* row = reinterpret_cast<uint32_t*>(static_cast<unsigned char*>(pixels) + static_cast<ptrdiff_t>(y) * pitch);
      std::fill(row, row + kTileSize, colour);
    }
    SDL_UnlockTexture(tile_);
    // Recorded only after the fill; a failed lock leaves the old value and the next call tries
    // again.
    tileColour_ = colour;
  }
  return tile_;
}

void ReplayCache::BeginFrame(SDL_Renderer* renderer, long long frame, size_t budgetBytes) {
  if (renderer != renderer_) {
    Clear();
    renderer_ = renderer;
  }
  frame_ = frame;
  budget_ = budgetBytes;
  for (auto it = copies_.begin(); it != copies_.end();) {
    // Taken before Drop, which erases the entry and invalidates its iterator.
    auto next = std::next(it);
    // With kIdleFrames at 300, a copy last drawn in frame 100 survives frame 400 and goes in frame
    // 401.
    if (it->second.lastDrawn < frame - kIdleFrames || bytes_ > budget_) Drop(it);
    it = next;
  }
  // Sweeping the whole map is saved for every 64th frame, or for when many sizes seen once have
  // piled up.
  if (seen_.size() > 256 || frame % 64 == 0)
    std::erase_if(seen_, [frame](const auto& s) { return s.second < frame - kIdleFrames; });
}

void ReplayCache::Drop(Copies::iterator it) {
  SDL_DestroyTexture(it->second.texture);
  bytes_ -= it->second.bytes;
  copies_.erase(it);
}

bool ReplayCache::Eligible(const DrawCommand& c, int targetWidth, int targetHeight) const {
  if (!renderer_ || c.kind != DrawCommand::Kind::Texture || !c.texture) return false;
  const SDL_Rect& at = c.at;
  // A picture drawn at its source size needs no resize, so a copy would gain nothing.
  if (at.w <= 0 || at.h <= 0 || (c.src.w == at.w && c.src.h == at.h)) return false;
  // (The renderer turns a resized texture a little differently from one it resizes itself.)
  if (c.turned) return false;
  if (c.clipped && at.x >= 0 && at.y >= 0 && at.x + at.w <= targetWidth && at.y + at.h <= targetHeight) {
    // Inside the target, the renderer resizes only the part of an unturned copy its own clip
    // keeps (a copy crossing the target's edge is resized whole, then cut).
    const SDL_Rect& k = c.clip;
    // A 100 x 100 picture at (10, 10) under a clip of (0, 0, 50, 50) is refused, as 110 > 50.
    if (at.x < k.x || at.y < k.y || at.x + at.w > k.x + k.w || at.y + at.h > k.y + k.h) return false;
  }
  return true;
}

ReplayCache::Key ReplayCache::ResizedKey(const DrawCommand& c) {
  Key key;
  key.serial = c.textureSerial;
  key.src = c.src;
  key.w = c.at.w;
  key.h = c.at.h;
  return key;
}

bool ReplayCache::HoldsResized(const DrawCommand& c, int targetWidth, int targetHeight) {
  if (!Eligible(c, targetWidth, targetHeight)) return false;
  auto it = copies_.find(ResizedKey(c));
  if (it == copies_.end()) return false;
  // Marking it drawn this frame stops MakeRoom from evicting it before the draw that relies on
  // this answer.
  it->second.lastDrawn = frame_;
  return true;
}

SDL_Texture* ReplayCache::FindResized(const DrawCommand& c, const SDL_Rect* clip, int targetWidth, int targetHeight) {
  if (!Eligible(c, targetWidth, targetHeight)) return nullptr;
  const Key key = ResizedKey(c);
  if (auto it = copies_.find(key); it != copies_.end()) {
    it->second.lastDrawn = frame_;
    return it->second.texture;
  }
  // Made the second time this size is drawn.
  if (seen_.try_emplace(key, frame_).second) return nullptr;
  // If making the copy fails below, the key starts again as unseen, so the next attempt comes two
  // draws later.
  seen_.erase(key);
  Copy copy;
  // Four bytes per ARGB8888 texel: 200 x 100 takes 80,000 bytes. Widening before multiplying
  // avoids int overflow.
  copy.bytes = static_cast<size_t>(c.at.w) * static_cast<size_t>(c.at.h) * 4;
  // Room is made first, so no texture is created for a copy that cannot fit.
  if (!MakeRoom(copy.bytes) || !(copy.texture = Resize(c, clip))) return nullptr;
  copy.lastDrawn = frame_;
  bytes_ += copy.bytes;
  copies_.emplace(key, copy);
  return copy.texture;
}

bool ReplayCache::MakeRoom(size_t bytes) {
  // With a budget of 1000 bytes, 250 is accepted and 251 refused, so one large picture cannot push
  // out most others.
  if (bytes > budget_ / 4) return false;
  while (bytes_ + bytes > budget_) {
    auto oldest = copies_.end();
    for (auto it = copies_.begin(); it != copies_.end(); ++it)
      if (it->second.lastDrawn < frame_ && (oldest == copies_.end() || it->second.lastDrawn < oldest->second.lastDrawn))
        oldest = it;
    // Everything left was drawn this frame and must stay. Copies dropped in earlier passes are
    // gone even so.
    if (oldest == copies_.end()) return false;
    Drop(oldest);
  }
  return true;
}

// The resize the renderer does itself: into the same format, untinted, unblended.
SDL_Texture* ReplayCache::Resize(const DrawCommand& c, const SDL_Rect* clip) {
  Uint32 format = 0;
  if (SDL_QueryTexture(c.texture, &format, nullptr, nullptr, nullptr) != 0 || format != SDL_PIXELFORMAT_ARGB8888)
    return nullptr;
  SDL_Texture* copy = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, c.at.w, c.at.h);
  if (!copy) return nullptr;
  SDL_ScaleMode scale = SDL_ScaleModeLinear;
  SDL_GetTextureScaleMode(c.texture, &scale);
  // The source's scale mode carries over to the copy.
  SDL_SetTextureScaleMode(copy, scale);
  SDL_BlendMode blend = SDL_BLENDMODE_NONE;
  Uint8 r = 255, g = 255, b = 255, a = 255;
  SDL_GetTextureBlendMode(c.texture, &blend);
  SDL_GetTextureColorMod(c.texture, &r, &g, &b);
  SDL_GetTextureAlphaMod(c.texture, &a);
  // The source's own blend and tint are set aside, so its texels and alpha arrive unchanged;
  // otherwise the tint would be baked in and could apply again when the copy is drawn. The saved
  // values go back on the source below, on failure too.
  SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(c.texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(c.texture, 255);
  SDL_Texture* target = SDL_GetRenderTarget(renderer_);
  const SDL_Rect whole{0, 0, c.at.w, c.at.h};
  bool made = SDL_SetRenderTarget(renderer_, copy) == 0;
  made = made && SDL_RenderCopy(renderer_, c.texture, &c.src, &whole) == 0;
  // The call stands before `&& made` so that the previous target is restored even when an earlier
  // step failed.
  made = SDL_SetRenderTarget(renderer_, target) == 0 && made;  // runs the resize
  SDL_RenderSetClipRect(renderer_, clip);                      // a target of its own drops the clip
  SDL_SetTextureBlendMode(c.texture, blend);
  SDL_SetTextureColorMod(c.texture, r, g, b);
  SDL_SetTextureAlphaMod(c.texture, a);
  if (!made) {
    SDL_DestroyTexture(copy);
    return nullptr;
  }
  return copy;
}

}  // namespace engine
