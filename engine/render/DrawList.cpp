// SPDX-License-Identifier: MIT
#include "engine/render/DrawList.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/render/ReplayCache.h"
#include "engine/render/TurnedCopy.h"

namespace engine {
namespace {

// The running hash is shifted into the sum, so the order of the values matters as well as the
// values. Equal hashes are only a hint: Same compares the fields themselves.
uint64_t Mix(uint64_t h, uint64_t v) {
  h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  return h;
}

// -0 and +0 draw the same: both hash as +0 (adding +0 turns -0 into +0).
uint64_t Bits(float f) {
  f += 0.f;
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  // Only the low 32 bits are used, which lets callers pack two floats into one value with a shift
  // and an OR.
  return u;
}

uint64_t Bits(double d) {
  d += 0.0;
  uint64_t u;
  std::memcpy(&u, &d, sizeof u);
  return u;
}

// False when the rectangles merely touch: {0,0,4,4} and {4,0,4,4} share no pixel. Callers that go
// on after false set an empty rectangle themselves, and some pass the same rectangle as input and
// output.
bool Intersect(const SDL_Rect& a, const SDL_Rect& b, SDL_Rect& out) {
  return SDL_IntersectRect(&a, &b, &out) == SDL_TRUE;
}

// Widened before multiplying, so large sides do not overflow an int.
long long Area(const SDL_Rect& r) { return static_cast<long long>(r.w) * r.h; }

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
  SDL_Rect u;
  SDL_UnionRect(&a, &b, &u);
  return u;
}

// The integer pixels a float box touches, widened by `pad` for filtering and rounding.
SDL_Rect Cover(float minX, float minY, float maxX, float maxY, int pad) {
  // A box from 1.2 to 3.5 with a pad of 1 runs from 0 to 5: floor gives 1, ceil gives 4, and each
  // side moves out by one.
  const int x0 = static_cast<int>(std::floor(minX)) - pad, y0 = static_cast<int>(std::floor(minY)) - pad;
  const int x1 = static_cast<int>(std::ceil(maxX)) + pad, y1 = static_cast<int>(std::ceil(maxY)) + pad;
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Appends the parts of `r` outside `cut` (which overlaps it): up to four rectangles, bands
// above and below the cut and the pieces beside it between them.
void Subtract(const SDL_Rect& r, const SDL_Rect& cut, std::vector<SDL_Rect>& out) {
  const int top = std::max(r.y, cut.y), bottom = std::min(r.y + r.h, cut.y + cut.h);
  if (cut.y > r.y) out.push_back({r.x, r.y, r.w, cut.y - r.y});
  if (cut.y + cut.h < r.y + r.h) out.push_back({r.x, cut.y + cut.h, r.w, r.y + r.h - cut.y - cut.h});
  if (cut.x > r.x) out.push_back({r.x, top, cut.x - r.x, bottom - top});
  if (cut.x + cut.w < r.x + r.w) out.push_back({cut.x + cut.w, top, r.x + r.w - cut.x - cut.w, bottom - top});
}

bool SameRect(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

bool Contains(const SDL_Rect& outer, const SDL_Rect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

// A texture every texel of which is opaque, drawn unturned at full alpha, is copied (its texels
// replace the pixels) rather than blended.
bool CopiesOpaque(const DrawCommand& c) {
  // The low bit of the serial is the opaque mark from SerialOf. Run picks its blend mode with this
  // same test, so what Replaces assumes is what gets drawn.
  return (c.textureSerial & 1) && c.a == 255 && c.angle == 0 && c.flip == SDL_FLIP_NONE;
}

// The command sets every pixel of `area` whatever was there before.
bool Replaces(const DrawCommand& c, const SDL_Rect& area) {
  // Needs no clip check, as Finish leaves clears unclipped.
  if (c.kind == DrawCommand::Kind::Clear) return true;
  // A clipped command leaves the pixels outside its clip as they were, so the clip has to hold the
  // whole area.
  if (c.clipped && !Contains(c.clip, area)) return false;
  if (c.kind == DrawCommand::Kind::Fill) return c.blend == SDL_BLENDMODE_NONE && Contains(c.at, area);
  return c.kind == DrawCommand::Kind::Texture && CopiesOpaque(c) && Contains(c.at, area);
}

// Two triangles (0 1 2, 0 2 3) of one colour making a rectangle with corners on whole pixels,
// vertex 0 at its top-right or bottom-left corner.
bool IsFlatRect(const float* xy, const uint8_t* rgba, int vertices, const int* indices, int indexCount) {
  static constexpr int kFan[6] = {0, 1, 2, 0, 2, 3};
  if (vertices != 4 || indexCount != 6 || !std::equal(indices, indices + 6, kFan)) return false;
  if (std::memcmp(rgba, rgba + 4, 4) != 0 || std::memcmp(rgba, rgba + 8, 4) != 0 ||
      std::memcmp(rgba, rgba + 12, 4) != 0)
    return false;
  // Whole coordinates within a million convert to int exactly, which AddShape relies on when it
  // fills in `at`.
  for (int i = 0; i < 8; ++i)
    if (xy[i] != std::floor(xy[i]) || std::abs(xy[i]) > 1e6f) return false;
  const float x0 = xy[0], y0 = xy[1], x2 = xy[4], y2 = xy[5];
  // Accepts one diagonal only. Vertex 0 at (10,0) with vertex 2 at (0,10) passes, since both
  // comparisons are true; (0,0) with (10,10) gives false and true and is rejected.
  if (x0 == x2 || y0 == y2 || (x0 > x2) != (y0 < y2)) return false;
  // The other two vertices may go round either way: along the horizontal side first, or along the
  // vertical one.
  const bool across = xy[2] == x2 && xy[3] == y0 && xy[6] == x0 && xy[7] == y2;
  const bool down = xy[2] == x0 && xy[3] == y2 && xy[6] == x2 && xy[7] == y0;
  return across || down;
}

}  // namespace

void DrawList::Begin(int width, int height, bool wholePixels, bool ownCopies) {
  width_ = width;
  height_ = height;
  wholePixels_ = wholePixels;
  ownCopies_ = ownCopies;
  clipped_ = false;
  commands_.clear();
  xy_.clear();
  rgba_.clear();
  indices_.clear();
}

// The rectangle is copied and holds for the commands added from now on; null ends clipping.
void DrawList::SetClip(const SDL_Rect* clip) {
  clipped_ = clip != nullptr;
  if (clip) clip_ = *clip;
}

void DrawList::Finish(DrawCommand& c) {
  c.clipped = clipped_ && c.kind != DrawCommand::Kind::Clear;
  if (c.clipped) c.clip = clip_;
  SDL_Rect limit{0, 0, width_, height_};
  // With a clip wholly outside the frame the bounds end up empty. The command is still recorded
  // and can be matched, but it causes no damage.
  if (c.clipped && !Intersect(limit, c.clip, limit)) limit = {0, 0, 0, 0};
  if (!Intersect(c.bounds, limit, c.bounds)) c.bounds = {0, 0, 0, 0};

  uint64_t h = static_cast<uint64_t>(c.kind);
  // Each small value gets its own byte: blend at bit 0, flip at 8, then red, green, blue and alpha
  // from 16 to 40.
  h = Mix(h, c.blend | (c.flip << 8) | (static_cast<uint64_t>(c.r) << 16) | (static_cast<uint64_t>(c.g) << 24) |
                 (static_cast<uint64_t>(c.b) << 32) | (static_cast<uint64_t>(c.a) << 40));
  if (c.clipped)
    h = Mix(Mix(h, static_cast<uint64_t>(c.clip.x) << 32 | static_cast<uint32_t>(c.clip.y)),
            static_cast<uint64_t>(c.clip.w) << 32 | static_cast<uint32_t>(c.clip.h));
  h = Mix(h, c.textureSerial);
  h = Mix(h, static_cast<uint64_t>(c.src.x) << 48 ^ static_cast<uint64_t>(c.src.y) << 32 ^
                 static_cast<uint64_t>(c.src.w) << 16 ^ static_cast<uint64_t>(c.src.h));
  h = Mix(Mix(h, static_cast<uint64_t>(static_cast<uint32_t>(c.at.x)) << 32 | static_cast<uint32_t>(c.at.y)),
          static_cast<uint64_t>(static_cast<uint32_t>(c.at.w)) << 32 | static_cast<uint32_t>(c.at.h));
  // With whole pixels an unturned command is identified by its truncated `at` alone, so x = 10.2
  // and x = 10.7 hash alike. Turned ones add their exact size and angle. Same must use the same
  // conditions, or commands it calls equal could carry different hashes and never be paired.
  if (c.turned || !wholePixels_) h = Mix(Mix(h, Bits(c.dst.w) << 32 | Bits(c.dst.h)), Bits(c.angle));
  if (!wholePixels_) h = Mix(h, Bits(c.dst.x) << 32 | Bits(c.dst.y));
  // The vertices themselves are hashed, not their offsets, so a shape still matches when earlier
  // shapes have moved it within the shared arrays.
  for (uint32_t i = 0; i < c.vertexCount; ++i) {
    const size_t v = c.firstVertex + i;
    h = Mix(h, Bits(xy_[v * 2]) << 32 | Bits(xy_[v * 2 + 1]));
    uint32_t col;
    std::memcpy(&col, &rgba_[v * 4], 4);
    h = Mix(h, col);
  }
  for (uint32_t i = 0; i < c.indexCount; ++i) h = Mix(h, static_cast<uint32_t>(indices_[c.firstIndex + i]));
  c.hash = h;
  commands_.push_back(c);
}

void DrawList::AddClear(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  DrawCommand c;
  c.kind = DrawCommand::Kind::Clear;
  c.r = r, c.g = g, c.b = b, c.a = a;
  c.bounds = {0, 0, width_, height_};
  Finish(c);
}

void DrawList::AddFill(const SDL_FRect& rect, uint8_t blend, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  DrawCommand c;
  c.kind = DrawCommand::Kind::Fill;
  c.blend = blend;
  c.r = r, c.g = g, c.b = b, c.a = a;
  c.dst = rect;
  // Truncated to whole pixels and at least one pixel each way, so a fill 0.4 wide still counts as
  // one. The bounds come from the untruncated box instead.
  c.at = {static_cast<int>(rect.x), static_cast<int>(rect.y), std::max(static_cast<int>(rect.w), 1),
          std::max(static_cast<int>(rect.h), 1)};
  c.bounds = Cover(rect.x, rect.y, rect.x + rect.w, rect.y + rect.h, 1);
  Finish(c);
}

// A texture's user data is its serial, doubled, plus one when every texel is opaque (the
// renderer's textures carry no other user data).
uintptr_t DrawList::SerialOf(SDL_Texture* texture, bool opaque) {
  // The first texture gets 3 when opaque and 2 when not, so a stamp is never 0 and null user data
  // means "not stamped yet". A new texture may reuse the address of a destroyed one; its fresh
  // serial keeps the two apart when frames are compared. `opaque` matters only on the call that
  // makes the stamp.
  static uintptr_t serials = 0;
  auto stamp = reinterpret_cast<uintptr_t>(SDL_GetTextureUserData(texture));
  if (stamp == 0) {
    stamp = (++serials << 1) | (opaque ? 1u : 0u);
    SDL_SetTextureUserData(texture, reinterpret_cast<void*>(stamp));
  }
  return stamp;
}

void DrawList::MarkOpaque(SDL_Texture* texture) {
  // Has to come before the texture's first AddTexture: that call stamps it as not opaque, and an
  // existing stamp is kept.
  if (texture && SDL_GetTextureUserData(texture) == nullptr) SerialOf(texture, true);
}

void DrawList::AddTexture(SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst, double angle, uint8_t flip,
                          uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  DrawCommand c;
  c.kind = DrawCommand::Kind::Texture;
  c.texture = texture;
  c.textureSerial = SerialOf(texture);
  c.src = src;
  c.dst = dst;
  c.angle = angle;
  c.flip = flip;
  c.at = {static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w), static_cast<int>(dst.h)};
  // The renderer skips the turn (and copies as an unturned copy) for whole turns, unmirrored.
  c.turned = flip != SDL_FLIP_NONE || static_cast<int>(angle / 360) != angle / 360;
  c.r = r, c.g = g, c.b = b, c.a = a;
  const float cx = dst.x + dst.w * 0.5f, cy = dst.y + dst.h * 0.5f;
  float ex = dst.w * 0.5f, ey = dst.h * 0.5f;
  if (angle != 0) {
    const double rad = angle * 3.14159265358979 / 180.0;
    const float cs = static_cast<float>(std::abs(std::cos(rad))), sn = static_cast<float>(std::abs(std::sin(rad)));
    const float hw = ex, hh = ey;
    ex = hw * cs + hh * sn;
    ey = hw * sn + hh * cs;
  }
  c.bounds = Cover(cx - ex, cy - ey, cx + ex, cy + ey, angle != 0 ? 2 : 1);
  // Our own copies work out each pixel on their own; the renderer's turned or mirrored copies
  // are made whole off to the side and then copied texel for pixel, and unscaled ones copy texel
  // for pixel: a clip cuts only the final copy. The renderer's scaled copies rescale what a
  // clip leaves.
  const bool scaled = src.w != c.at.w || src.h != c.at.h;
  c.own = ownCopies_ && (c.turned || scaled) && c.at.w > 0 && c.at.h > 0 && src.w > 0 && src.h > 0 &&
          OwnCopyReads(texture);
  if (c.own) {
    TurnedCopy shape;
    shape.x = c.at.x, shape.y = c.at.y;
    shape.w = c.turned ? dst.w : static_cast<float>(c.at.w);
    shape.h = c.turned ? dst.h : static_cast<float>(c.at.h);
    shape.angle = c.turned ? angle : 0.0;
    c.bounds = TurnedCopyBounds(shape);
  }
  c.drawsWhole = !c.turned && scaled && !c.own;
  Finish(c);
}

void DrawList::AddShape(const float* xy, const uint8_t* rgba, int vertices, const int* indices, int indexCount) {
  // Nothing is recorded for an empty shape; the bounds below start from the first vertex and need
  // one to exist.
  if (vertices <= 0 || indexCount <= 0) return;
  DrawCommand c;
  c.kind = DrawCommand::Kind::Shape;
  c.blend = SDL_BLENDMODE_BLEND;
  // The offsets are taken before the arrays grow, so they point at this shape's own data. Its
  // indices stay relative to its first vertex.
  c.firstVertex = static_cast<uint32_t>(xy_.size() / 2);
  c.vertexCount = static_cast<uint32_t>(vertices);
  c.firstIndex = static_cast<uint32_t>(indices_.size());
  c.indexCount = static_cast<uint32_t>(indexCount);
  xy_.insert(xy_.end(), xy, xy + static_cast<size_t>(vertices) * 2);
  rgba_.insert(rgba_.end(), rgba, rgba + static_cast<size_t>(vertices) * 4);
  indices_.insert(indices_.end(), indices, indices + indexCount);
  float minX = xy[0], maxX = xy[0], minY = xy[1], maxY = xy[1];
  for (int i = 1; i < vertices; ++i) {
    minX = std::min(minX, xy[i * 2]);
    maxX = std::max(maxX, xy[i * 2]);
    minY = std::min(minY, xy[i * 2 + 1]);
    maxY = std::max(maxY, xy[i * 2 + 1]);
  }
  // SDL fills a triangle pixel by pixel from its own edges, whatever the clip: a clipped shape
  // draws inside the clip exactly what the whole one draws there.
  c.bounds = Cover(minX, minY, maxX, maxY, 1);
  c.flatRect = IsFlatRect(xy, rgba, vertices, indices, indexCount);
  if (c.flatRect)
    c.at = {static_cast<int>(minX), static_cast<int>(minY), static_cast<int>(maxX - minX),
            static_cast<int>(maxY - minY)};
  Finish(c);
}

bool DrawList::OwnCopyReads(SDL_Texture* texture) {
  Uint32 format = 0;
  int access = 0;
  return texture && SDL_QueryTexture(texture, &format, &access, nullptr, nullptr) == 0 &&
         format == SDL_PIXELFORMAT_ARGB8888 && access == SDL_TEXTUREACCESS_STREAMING;
}

void DrawList::RunOwn(SDL_Renderer* renderer, const DrawCommand& c, const SDL_Rect* clip, SDL_Surface* pixels) const {
  SDL_Rect limit = c.bounds;
  if (clip && !Intersect(limit, *clip, limit)) return;
  if (!Intersect(limit, {0, 0, pixels->w, pixels->h}, limit)) return;
  // A streaming texture of the software renderer locks in place: its own texels, no copy.
  void* texels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(c.texture, &c.src, &texels, &pitch) != 0) return;
  TurnedCopy copy;
  copy.texels = static_cast<const uint32_t*>(texels);
  copy.pitch = pitch / 4;
  copy.srcW = c.src.w;
  copy.srcH = c.src.h;
  copy.x = c.at.x;
  copy.y = c.at.y;
  // An unturned copy lands on the whole pixels of `at`, as the renderer's would.
  copy.w = c.turned ? c.dst.w : static_cast<float>(c.at.w);
  copy.h = c.turned ? c.dst.h : static_cast<float>(c.at.h);
  copy.angle = c.turned ? c.angle : 0.0;
  copy.flipH = (c.flip & SDL_FLIP_HORIZONTAL) != 0;
  copy.flipV = (c.flip & SDL_FLIP_VERTICAL) != 0;
  copy.r = c.r, copy.g = c.g, copy.b = c.b, copy.a = c.a;
  // What the renderer has queued lands first; then the copy goes over it.
  SDL_RenderFlush(renderer);
  const bool locked = SDL_MUSTLOCK(pixels);
  if (!locked || SDL_LockSurface(pixels) == 0) {
    DrawTurnedCopy(copy, static_cast<uint32_t*>(pixels->pixels), pixels->pitch, limit);
    if (locked) SDL_UnlockSurface(pixels);
  }
  SDL_UnlockTexture(c.texture);
}

void DrawList::Run(SDL_Renderer* renderer, const DrawCommand& c, const SDL_Rect* area, const SDL_Rect* clip,
                   ReplayCache* copies, SDL_Surface* pixels) const {
  switch (c.kind) {
    case DrawCommand::Kind::Clear:
      SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
      if (area) {
        // A clear ignores the clip: within an area it is a fill that replaces the pixels.
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_RenderFillRect(renderer, area);
      } else {
        SDL_RenderClear(renderer);
      }
      break;
    case DrawCommand::Kind::Fill:
      SDL_SetRenderDrawBlendMode(renderer, static_cast<SDL_BlendMode>(c.blend));
      SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
      SDL_RenderFillRectF(renderer, &c.dst);
      break;
    case DrawCommand::Kind::Texture:
      if (c.textureSerial & 1) {
        // Blending an opaque texel leaves the colour a copy would: copying is many times faster.
        // Turned or mirrored copies and faded ones keep blending (their rims or fades need it).
        SDL_SetTextureBlendMode(c.texture, CopiesOpaque(c) ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
      }
      if (c.own && pixels) {
        RunOwn(renderer, c, clip, pixels);
        break;
      }
      if (SDL_Texture* resized = copies ? copies->FindResized(c, clip, width_, height_) : nullptr) {
        SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
        SDL_GetTextureBlendMode(c.texture, &mode);
        SDL_SetTextureBlendMode(resized, mode);
        SDL_SetTextureColorMod(resized, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(resized, c.a);
        const SDL_Rect whole{0, 0, c.at.w, c.at.h};
        SDL_RenderCopyExF(renderer, resized, &whole, &c.dst, c.angle, nullptr, static_cast<SDL_RendererFlip>(c.flip));
        break;
      }
      SDL_SetTextureColorMod(c.texture, c.r, c.g, c.b);
      SDL_SetTextureAlphaMod(c.texture, c.a);
      SDL_RenderCopyExF(renderer, c.texture, &c.src, &c.dst, c.angle, nullptr, static_cast<SDL_RendererFlip>(c.flip));
      break;
    case DrawCommand::Kind::Shape:
      if (const uint8_t* colour = &rgba_[c.firstVertex * 4];
          SDL_Texture* tile =
              c.flatRect && copies ? copies->FlatTile(colour[0], colour[1], colour[2], colour[3]) : nullptr) {
        // Only the tiles the clip keeps.
        SDL_Rect keep = c.at;
        if (clip && !Intersect(keep, *clip, keep)) break;
        if (!Intersect(keep, {0, 0, width_, height_}, keep)) break;
        constexpr int kTile = ReplayCache::kTileSize;
        for (int y = keep.y; y < keep.y + keep.h; y += kTile)
          for (int x = keep.x; x < keep.x + keep.w; x += kTile) {
            const SDL_Rect part{x, y, std::min(kTile, keep.x + keep.w - x), std::min(kTile, keep.y + keep.h - y)};
            const SDL_Rect from{0, 0, part.w, part.h};
            SDL_RenderCopy(renderer, tile, &from, &part);
          }
        break;
      }
      SDL_SetRenderDrawBlendMode(renderer, static_cast<SDL_BlendMode>(c.blend));
      SDL_RenderGeometryRaw(renderer, nullptr, &xy_[c.firstVertex * 2], sizeof(float) * 2,
                            reinterpret_cast<const SDL_Color*>(&rgba_[c.firstVertex * 4]), sizeof(SDL_Color), nullptr,
                            0, static_cast<int>(c.vertexCount), &indices_[c.firstIndex], static_cast<int>(c.indexCount),
                            sizeof(int));
      break;
  }
}

void DrawList::Replay(SDL_Renderer* renderer, const SDL_Rect* area, ReplayCache* copies, SDL_Surface* pixels) const {
  static_assert(sizeof(SDL_Color) == 4);
  bool haveClip = false;  // what the renderer's clip was last set to
  bool clipOn = false;
  SDL_Rect current{};
  // What is drawn under a command that sets every pixel of the area is never seen.
  size_t first = 0;
  if (area)
    for (size_t i = 0; i < commands_.size(); ++i)
      if (Replaces(commands_[i], *area)) first = i;
  for (size_t i = first; i < commands_.size(); ++i) {
    const DrawCommand& c = commands_[i];
    SDL_Rect want{};
    bool on = c.clipped;
    if (on) want = c.clip;
    if (area) {
      SDL_Rect limit = on ? want : *area;
      if (on && !Intersect(limit, *area, limit)) continue;
      SDL_Rect touched;
      if (!Intersect(c.bounds, *area, touched)) continue;
      want = limit;
      on = true;
    }
    if (c.kind != DrawCommand::Kind::Clear || area) {
      if (!haveClip || on != clipOn || (on && !SameRect(want, current))) {
        SDL_RenderSetClipRect(renderer, on ? &want : nullptr);
        haveClip = true;
        clipOn = on;
        current = want;
      }
    } else if (!haveClip || clipOn) {
      SDL_RenderSetClipRect(renderer, nullptr);
      haveClip = true;
      clipOn = false;
    }
    Run(renderer, c, area, on ? &current : nullptr, copies, pixels);
  }
  SDL_RenderSetClipRect(renderer, nullptr);
}

// The hash comes first as a cheap way out; the full comparison after it keeps two different
// commands with equal hashes from passing as one. Offsets into the shared arrays are not compared,
// only what they lead to.
bool DrawList::Same(const DrawList& a, size_t i, const DrawList& b, size_t j) {
  const DrawCommand& x = a.commands_[i];
  const DrawCommand& y = b.commands_[j];
  if (x.hash != y.hash || x.kind != y.kind || x.blend != y.blend || x.flip != y.flip || x.r != y.r || x.g != y.g ||
      x.b != y.b || x.a != y.a || x.clipped != y.clipped || (x.clipped && !SameRect(x.clip, y.clip)) ||
      x.texture != y.texture || x.textureSerial != y.textureSerial || !SameRect(x.src, y.src) ||
      !SameRect(x.at, y.at) || x.turned != y.turned || x.vertexCount != y.vertexCount || x.indexCount != y.indexCount)
    return false;
  // Only the first list's wholePixels_ is looked at, so both lists must have been recorded with
  // the same setting; CompareFrames checks that beforehand.
  if ((x.turned || !a.wholePixels_) && (x.angle != y.angle || x.dst.w != y.dst.w || x.dst.h != y.dst.h)) return false;
  if (!a.wholePixels_ && (x.dst.x != y.dst.x || x.dst.y != y.dst.y)) return false;
  // A clear covers its whole frame, and the frame's size is in none of the fields compared above.
  if (x.kind == DrawCommand::Kind::Clear && (a.width_ != b.width_ || a.height_ != b.height_)) return false;
  for (uint32_t k = 0; k < x.vertexCount; ++k) {
    const size_t u = x.firstVertex + k, v = y.firstVertex + k;
    if (a.xy_[u * 2] != b.xy_[v * 2] || a.xy_[u * 2 + 1] != b.xy_[v * 2 + 1] ||
        std::memcmp(&a.rgba_[u * 4], &b.rgba_[v * 4], 4) != 0)
      return false;
  }
  for (uint32_t k = 0; k < x.indexCount; ++k)
    if (a.indices_[x.firstIndex + k] != b.indices_[y.firstIndex + k]) return false;
  return true;
}

FrameDamage CompareFrames(const DrawList& before, const DrawList& after, float wholeFraction, ReplayCache* copies) {
  FrameDamage out;
  if (before.width() != after.width() || before.height() != after.height() || before.empty() ||
      before.wholePixels() != after.wholePixels() || before.ownCopies() != after.ownCopies()) {
    out.whole = true;
    return out;
  }
  const auto& old = before.commands();
  const auto& now = after.commands();

  // Match each new command to the first identical old one after the last match: the matched
  // pairs keep their order in both frames, so a pixel covered only by matched commands is
  // drawn by the same commands in the same order. Most frames repeat most of the last one in
  // order, so the next old command is tried first, then (for the first few misses) the rest
  // in order; a frame that differs a lot is matched through an index of the old hashes.
  constexpr int kScannedMisses = 8;
  std::vector<std::pair<uint64_t, uint32_t>> byHash;
  std::vector<uint32_t> cursor;
  int misses = 0;
  std::vector<bool> oldMatched(old.size(), false);
  std::vector<SDL_Rect> damage;
  long long lastMatched = -1;
  for (size_t j = 0; j < now.size(); ++j) {
    const uint64_t hash = now[j].hash;
    const size_t next = static_cast<size_t>(lastMatched + 1);
    long long found = -1;
    if (next < old.size() && old[next].hash == hash && DrawList::Same(before, next, after, j)) {
      found = static_cast<long long>(next);
    } else if (misses < kScannedMisses) {
      ++misses;
      for (size_t i = next; i < old.size(); ++i)
        if (old[i].hash == hash && DrawList::Same(before, i, after, j)) {
          found = static_cast<long long>(i);
          break;
        }
    } else {
      if (byHash.empty()) {
        byHash.resize(old.size());
        for (uint32_t i = 0; i < old.size(); ++i) byHash[i] = {old[i].hash, i};
        std::sort(byHash.begin(), byHash.end());
        cursor.resize(byHash.size());
        for (size_t i = 0; i < byHash.size(); ++i) cursor[i] = static_cast<uint32_t>(i);
      }
      auto range = std::equal_range(byHash.begin(), byHash.end(), std::make_pair(hash, 0u),
                                    [](const auto& p, const auto& q) { return p.first < q.first; });
      if (range.first != range.second) {
        const size_t start = static_cast<size_t>(range.first - byHash.begin());
        const size_t end = static_cast<size_t>(range.second - byHash.begin());
        uint32_t& k = cursor[start];
        while (k < end && static_cast<long long>(byHash[k].second) <= lastMatched) ++k;
        for (size_t m = k; m < end; ++m) {
          const uint32_t i = byHash[m].second;
          if (DrawList::Same(before, i, after, j)) {
            found = i;
            break;
          }
        }
      }
    }
    if (found >= 0) {
      oldMatched[static_cast<size_t>(found)] = true;
      lastMatched = found;
    } else if (now[j].bounds.w > 0 && now[j].bounds.h > 0) {
      damage.push_back(now[j].bounds);
    }
  }
  for (size_t i = 0; i < old.size(); ++i)
    if (!oldMatched[i] && old[i].bounds.w > 0 && old[i].bounds.h > 0) damage.push_back(old[i].bounds);
  if (damage.empty()) {
    out.nothing = true;
    return out;
  }

  // Merge rectangles whose union costs little more than they do, cut apart the others that
  // overlap, until none overlap; and widen them over every command that must be drawn whole
  // once touched.
  std::vector<bool> whole(now.size());
  for (size_t i = 0; i < now.size(); ++i)
    whole[i] = now[i].drawsWhole && now[i].bounds.w > 0 && now[i].bounds.h > 0 &&
               !(copies && copies->HoldsResized(now[i], after.width(), after.height()));
  // Every merge or cut leaves fewer overlaps; the cap only guards against a pathological
  // frame going on for ever (it is then redrawn whole).
  int steps = 0;
  constexpr int kMaxSteps = 4096;
  constexpr size_t kMaxRects = 12;
  // The area that changed within each rectangle (the rest of it is redrawn for nothing).
  std::vector<long long> changed(damage.size());
  for (size_t k = 0; k < damage.size(); ++k) changed[k] = Area(damage[k]);
  for (bool widened = true; widened;) {
    widened = false;
    for (bool merged = true; merged;) {
      if (++steps > kMaxSteps) {
        out.whole = true;
        return out;
      }
      merged = false;
      for (size_t i = 0; i < damage.size() && !merged; ++i) {
        for (size_t j = i + 1; j < damage.size(); ++j) {
          // Two become one rectangle only where that redraws little more than what changed in
          // them: joining any two that overlap or nearly touch (or letting the waste of joins
          // add up) chains a few small changes spread over the screen (sparkles about a swaying
          // title, a firework's sparks) into one covering most of it.
          const SDL_Rect u = Union(damage[i], damage[j]);
          SDL_Rect overlap;
          const long long shared = Intersect(damage[i], damage[j], overlap) ? Area(overlap) : 0;
          const long long both = std::max(changed[i], changed[j]) + std::max(0LL, std::min(changed[i], changed[j]) - shared);
          // Past the cap, overlapping ones are joined rather than cut into more.
          if (Area(u) <= both * 5 / 4 || (shared > 0 && damage.size() > kMaxRects)) {
            damage[i] = u;
            changed[i] = std::min(both, Area(u));
            damage.erase(damage.begin() + static_cast<ptrdiff_t>(j));
            changed.erase(changed.begin() + static_cast<ptrdiff_t>(j));
            merged = true;
            break;
          }
          // Overlapping ones that would make a wasteful union are cut apart instead.
          if (shared > 0) {
            const SDL_Rect cut = damage[j];
            const long long cutChanged = changed[j];
            damage.erase(damage.begin() + static_cast<ptrdiff_t>(j));
            changed.erase(changed.begin() + static_cast<ptrdiff_t>(j));
            const size_t first = damage.size();
            Subtract(cut, damage[i], damage);
            for (size_t k = first; k < damage.size(); ++k)
              changed.push_back(std::max(1LL, Area(damage[k]) * cutChanged / std::max(1LL, Area(cut))));
            merged = true;
            break;
          }
        }
      }
      if (!merged && damage.size() > kMaxRects) {
        // Too many rectangles cost more in per-rectangle work (every command is tried against
        // each, and each is sent to the screen on its own) than the pixels they spare: the two
        // whose union wastes least become one.
        size_t bi = 0, bj = 1;
        long long best = std::numeric_limits<long long>::max();
        for (size_t i = 0; i < damage.size(); ++i)
          for (size_t j = i + 1; j < damage.size(); ++j) {
            const long long waste = Area(Union(damage[i], damage[j])) - changed[i] - changed[j];
            if (waste < best) best = waste, bi = i, bj = j;
          }
        changed[bi] = std::min(Area(Union(damage[bi], damage[bj])), changed[bi] + changed[bj]);
        damage[bi] = Union(damage[bi], damage[bj]);
        damage.erase(damage.begin() + static_cast<ptrdiff_t>(bj));
        changed.erase(changed.begin() + static_cast<ptrdiff_t>(bj));
        merged = true;
      }
    }
    for (size_t k = 0; k < damage.size(); ++k) {
      SDL_Rect& r = damage[k];
      for (size_t i = 0; i < now.size(); ++i) {
        const DrawCommand& c = now[i];
        if (!whole[i]) continue;
        SDL_Rect overlap;
        if (!Intersect(r, c.bounds, overlap) || (overlap.w == c.bounds.w && overlap.h == c.bounds.h)) continue;
        r = Union(r, c.bounds);
        changed[k] = Area(r);  // all of it must be drawn now
        widened = true;
      }
    }
  }
  long long total = 0;
  for (const SDL_Rect& r : damage) total += Area(r);
  if (static_cast<double>(total) > wholeFraction * static_cast<double>(after.width()) * after.height()) {
    out.whole = true;
    return out;
  }
  out.rects = std::move(damage);
  return out;
}

}  // namespace engine
