// SPDX-License-Identifier: MIT
// Redrawing only what changed: the damage between two frames' draw lists.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/ReplayCache.h"

using namespace engine;

namespace {

// Every pixel of `want` lies in one of `rects`.
bool Contains(const std::vector<SDL_Rect>& rects, SDL_Rect want) {
  // Checked pixel by pixel because several rectangles may cover want between them with no single
  // one holding it. Ranges are half open, as SDL's are, so an empty want counts as covered.
  for (int y = want.y; y < want.y + want.h; ++y)
    for (int x = want.x; x < want.x + want.w; ++x) {
      const SDL_Point p{x, y};
      if (std::none_of(rects.begin(), rects.end(), [&](const SDL_Rect& r) { return SDL_PointInRect(&p, &r); }))
        return false;
    }
  return true;
}

// A grey rectangle for ListOf, which puts shade into red, green and blue alike. The alpha there is
// fixed at 128, so where two fills overlap their order shows.
struct Fill {
  float x, y, w, h;
  uint8_t shade;
};

DrawList ListOf(std::initializer_list<Fill> fills, int width = 100, int height = 100) {
  DrawList list;
  list.Begin(width, height);
  list.AddClear(0, 0, 0, 255);
  for (const Fill& f : fills) list.AddFill({f.x, f.y, f.w, f.h}, SDL_BLENDMODE_BLEND, f.shade, f.shade, f.shade, 128);
  return list;
}

// Holds the damage between two bounds: mustCover is the least it has to cover and maxArea the most
// it may. The rectangles must not overlap either, which also keeps the summed area from counting a
// pixel twice.
TEST(FrameDamageTest, NamesWhatDiffersAndNothingElse) {
  struct Case {
    const char* name;
    DrawList before, after;
    bool nothing, whole;
    std::vector<SDL_Rect> mustCover;  // with the pixels that changed, nothing wider than needed
    long long maxArea;
  };
  // Limits leave a margin around the changed pixels. The moved fill needs columns 70 to 84, its
  // old and new places, and may cost 30 * 15 = 450. For the L, one joined rectangle would be 60 *
  // 60 = 3600, far over its limit of 2 * 62 * 8 = 992. A changed fill of 90 * 90 is 8100 of 10000
  // pixels, so the whole target is expected. Minus zero has other bits than zero but an equal
  // value, so comparing bytes would report damage.
  const Case cases[] = {
      {"same frame",
       ListOf({{10, 10, 5, 5, 1}, {50, 50, 5, 5, 2}}),
       ListOf({{10, 10, 5, 5, 1}, {50, 50, 5, 5, 2}}),
       true,
       false,
       {},
       0},
      {"minus zero draws where zero does",
       ListOf({{0.f, 10, 5, 5, 1}}),
       ListOf({{-0.f, 10, 5, 5, 1}}),
       true,
       false,
       {},
       0},
      {"one moved: old and new place",
       ListOf({{10, 10, 5, 5, 1}, {70, 70, 5, 5, 2}}),
       ListOf({{10, 10, 5, 5, 1}, {80, 70, 5, 5, 2}}),
       false,
       false,
       {{70, 70, 15, 5}},
       30 * 15},
      {"one gone",
       ListOf({{10, 10, 5, 5, 1}, {70, 70, 5, 5, 2}}),
       ListOf({{10, 10, 5, 5, 1}}),
       false,
       false,
       {{70, 70, 5, 5}},
       10 * 10},
      {"one recoloured",
       ListOf({{10, 10, 5, 5, 1}}),
       ListOf({{10, 10, 5, 5, 9}}),
       false,
       false,
       {{10, 10, 5, 5}},
       10 * 10},
      {"two overlapping swap order",
       ListOf({{10, 10, 20, 20, 1}, {20, 20, 20, 20, 2}, {80, 80, 5, 5, 3}}),
       ListOf({{20, 20, 20, 20, 2}, {10, 10, 20, 20, 1}, {80, 80, 5, 5, 3}}),
       false,
       false,
       {{20, 20, 10, 10}},
       40 * 40},
      // Small changes touching a large one and each other in a chain stay apart (their union
      // covered most of the target).
      {"a chain of small changes about a large one",
       ListOf({{20, 20, 40, 30, 1}, {12, 52, 4, 4, 2}, {62, 10, 4, 4, 3}, {4, 60, 4, 4, 4}, {70, 2, 4, 4, 5}}),
       ListOf({{20, 20, 40, 30, 6}, {12, 53, 4, 4, 2}, {62, 11, 4, 4, 3}, {4, 61, 4, 4, 4}, {70, 3, 4, 4, 5}}),
       false,
       false,
       {{20, 20, 40, 30}, {12, 52, 4, 5}, {62, 10, 4, 5}, {4, 60, 4, 5}, {70, 2, 4, 5}},
       40 * 30 + 4 * 100},
      // Overlapping changes whose union would be mostly unchanged are cut apart, not joined.
      {"an L of two overlapping changes",
       ListOf({{0, 0, 60, 6, 1}, {0, 0, 6, 60, 2}}),
       ListOf({{0, 0, 60, 6, 3}, {0, 0, 6, 60, 4}}),
       false,
       false,
       {{0, 0, 60, 6}, {0, 0, 6, 60}},
       2 * 62 * 8},
      {"target resized", ListOf({{10, 10, 5, 5, 1}}), ListOf({{10, 10, 5, 5, 1}}, 100, 120), false, true, {}, 0},
      {"most of it changed", ListOf({{0, 0, 90, 90, 1}}), ListOf({{0, 0, 90, 90, 2}}), false, true, {}, 0},
  };
  for (const Case& c : cases) {
    const FrameDamage d = CompareFrames(c.before, c.after);
    EXPECT_EQ(d.nothing, c.nothing) << c.name;
    EXPECT_EQ(d.whole, c.whole) << c.name;
    for (const SDL_Rect& r : c.mustCover) EXPECT_TRUE(Contains(d.rects, r)) << c.name;
    for (size_t i = 0; i < d.rects.size(); ++i)
      for (size_t j = i + 1; j < d.rects.size(); ++j) {
        SDL_Rect both;
        EXPECT_FALSE(SDL_IntersectRect(&d.rects[i], &d.rects[j], &both)) << c.name << ": rectangles overlap";
      }
    long long area = 0;
    for (const SDL_Rect& r : d.rects) area += static_cast<long long>(r.w) * r.h;
    if (!c.nothing && !c.whole) { EXPECT_LE(area, c.maxArea) << c.name; }
  }
}

}  // namespace

namespace {

// An opaque texture is copied, not blended, wherever that gives the same colours: scaled or
// not, tinted, cut by a clip or the target's edge, into the window's kind of target (no alpha)
// and into an offscreen one. Turned, mirrored and faded copies blend as before.
TEST(OpaqueCopyTest, DrawsTheColoursBlendingDraws) {
  struct Draw {
    SDL_Rect src;
    SDL_FRect dst;
    double angle;
    uint8_t flip, r, a;
    bool clipped;
  };
  // The first four rows are ones where copying may replace blending; the fourth is tinted and also
  // runs off the right edge, as 70.4 + 33.1 = 103.5. The last three are turned, mirrored and
  // faded, so for them the blend must stay.
  const Draw draws[] = {
      {{0, 0, 40, 30}, {10, 12, 40, 30}, 0, SDL_FLIP_NONE, 255, 255, false},
      {{0, 0, 40, 30}, {-7, 50, 40, 30}, 0, SDL_FLIP_NONE, 255, 255, true},
      {{3, 2, 30, 20}, {20.5f, 20.25f, 61.3f, 17.8f}, 0, SDL_FLIP_NONE, 255, 255, true},
      {{0, 0, 40, 30}, {70.4f, 60.6f, 33.1f, 47.9f}, 0, SDL_FLIP_NONE, 200, 255, false},
      {{0, 0, 40, 30}, {30, 30, 40, 30}, 17, SDL_FLIP_NONE, 255, 255, true},
      {{0, 0, 40, 30}, {30, 30, 40, 30}, 0, SDL_FLIP_HORIZONTAL, 255, 255, false},
      {{0, 0, 40, 30}, {30, 30, 44.5f, 30}, 0, SDL_FLIP_NONE, 255, 140, true},
  };
  for (const Uint32 format : {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888}) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 100, 100, 32, format);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr);
    std::vector<uint32_t> texels(40 * 30);
    // The top byte is forced to 255 whatever the product leaves there, so the texels are fully
    // opaque. Multiplying by a large odd constant scatters the colours, so a sample taken one
    // texel off would show.
    for (size_t i = 0; i < texels.size(); ++i) texels[i] = 0xff000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
    SDL_Texture* textures[2];
    for (SDL_Texture*& t : textures) {
      t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 40, 30);
      SDL_UpdateTexture(t, nullptr, texels.data(), 40 * 4);
      SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    }
    // Both textures hold the same texels and settings. This mark is the one difference, so
    // textures[0] supplies the blended reference.
    DrawList::MarkOpaque(textures[1]);
    int index = 0;
    for (const Draw& d : draws) {
      std::vector<uint32_t> out[2];
      for (int i = 0; i < 2; ++i) {
        DrawList list;
        list.Begin(100, 100);
        // Covers the whole target without blending, so nothing from the draw before shows through.
        // The next fill gives the right half another colour, so copies are tried over two
        // backgrounds.
        list.AddFill({0, 0, 100, 100}, SDL_BLENDMODE_NONE, 30, 90, 150, 255);
        list.AddFill({50, 0, 50, 100}, SDL_BLENDMODE_NONE, 250, 10, 70, 255);
        const SDL_Rect clip{15, 25, 60, 50};
        list.SetClip(d.clipped ? &clip : nullptr);
        list.AddTexture(textures[i], d.src, d.dst, d.angle, d.flip, d.r, 255, 255, d.a);
        list.Replay(renderer);
        // SDL may queue draw commands, and they have to be carried out before the surface's pixels
        // are read directly.
        SDL_RenderFlush(renderer);
        // The pitch is in bytes, hence the division by 4 to step in pixels. The mask drops the
        // fourth byte, which holds no colour.
        for (int y = 0; y < 100; ++y)
          for (int x = 0; x < 100; ++x)
            out[i].push_back(static_cast<const uint32_t*>(target->pixels)[y * target->pitch / 4 + x] & 0xffffff);
      }
      EXPECT_EQ(out[0], out[1]) << "draw " << index << " into format " << SDL_GetPixelFormatName(format);
      // The comparison is not between two blends: the plain copies did copy.
      SDL_BlendMode mode;
      // Reads the mode that the last Replay left on the marked texture. A tint does not rule out
      // copying: the row with red at 200 still expects it.
      SDL_GetTextureBlendMode(textures[1], &mode);
      EXPECT_EQ(mode == SDL_BLENDMODE_NONE, d.angle == 0 && d.flip == SDL_FLIP_NONE && d.a == 255) << "draw " << index;
      ++index;
    }
    // Destroying a renderer destroys its textures as well, so they go first. The surface goes last
    // because the renderer draws into it.
    for (SDL_Texture* t : textures) SDL_DestroyTexture(t);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
  }
}

}  // namespace

namespace {

// Gives the target's pixels after one plain replay, with no cache and no area. It does not clear
// the target, so the list has to paint all of it, as the callers' lists do with a clear or a full
// fill.
std::vector<uint32_t> Drawn(SDL_Renderer* renderer, SDL_Surface* target, const DrawList& list) {
  list.Replay(renderer);
  SDL_RenderFlush(renderer);
  std::vector<uint32_t> out(static_cast<size_t>(target->w) * static_cast<size_t>(target->h));
  for (int y = 0; y < target->h; ++y)
    std::memcpy(&out[static_cast<size_t>(y) * static_cast<size_t>(target->w)],
                static_cast<const unsigned char*>(target->pixels) + static_cast<ptrdiff_t>(y) * target->pitch,
                static_cast<size_t>(target->w) * 4);
  return out;
}

// Commands that differ only in fractions of a pixel the renderer drops are the same command:
// the frame after one that moves so little is not redrawn, so its pixels must really agree.
TEST(FrameDamageTest, CommandsCalledTheSameDrawTheSamePixels) {
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(target, nullptr);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
  ASSERT_NE(renderer, nullptr);
  // Selects linear scaling, and has to come before the texture is made, since SDL reads the hint
  // at creation.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  SDL_Texture* art = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 16, 16);
  ASSERT_NE(art, nullptr);
  std::vector<uint32_t> texels(16 * 16);
  // Alpha is i * 37 % 256, which takes each value from 0 to 255 once because 37 is odd, so
  // blending is tried at every strength.
  for (int i = 0; i < 256; ++i)
    texels[static_cast<size_t>(i)] = static_cast<uint32_t>((i * 37 % 256) << 24 | (i * 11 % 256) << 16 | i << 8 | 200);
  SDL_UpdateTexture(art, nullptr, texels.data(), 16 * 4);
  SDL_SetTextureBlendMode(art, SDL_BLENDMODE_BLEND);

  struct Quad {
    bool fill;
    SDL_FRect dst;
    double angle = 0;
    uint8_t flip = SDL_FLIP_NONE;
  };
  struct Case {
    const char* name;
    Quad a, b;
    bool same;
  };
  // Pairs called the same agree once fractions of position and size are dropped: both plain fills
  // become x 10, y 10, width 20, height 5. A size below one pixel counts as one, so 0.4 by 0.2
  // matches 1.9 by 1.5. A width going from 16.9 to 17 reaches the next whole pixel and differs. An
  // angle of 17.6 differs from 17.5, while 360 equals 0.
  const Case cases[] = {
      {"fill", {true, {10.2f, 10.7f, 20.3f, 5.9f}}, {true, {10.9f, 10.1f, 20.95f, 5.05f}}, true},
      {"fill thinner than a pixel", {true, {3.5f, 3.5f, 0.4f, 0.2f}}, {true, {3.1f, 3.9f, 1.9f, 1.5f}}, true},
      {"copy", {false, {5.3f, 7.8f, 16.4f, 16.9f}}, {false, {5.9f, 7.1f, 16.f, 16.2f}}, true},
      {"scaled copy", {false, {3.2f, 4.6f, 30.7f, 25.3f}}, {false, {3.8f, 4.1f, 30.1f, 25.9f}}, true},
      {"turned copy", {false, {20.2f, 20.9f, 24.5f, 24.5f}, 17.5}, {false, {20.8f, 20.3f, 24.5f, 24.5f}, 17.5}, true},
      {"mirrored copy",
       {false, {9.1f, 9.9f, 20.f, 20.f}, 0, SDL_FLIP_HORIZONTAL},
       {false, {9.7f, 9.2f, 20.f, 20.f}, 0, SDL_FLIP_HORIZONTAL},
       true},
      {"a whole turn", {false, {6.2f, 6.2f, 30.5f, 30.5f}, 360}, {false, {6.7f, 6.9f, 30.1f, 30.9f}, 0}, true},
      {"one pixel wider", {false, {5.3f, 7.8f, 16.9f, 16.f}}, {false, {5.3f, 7.8f, 17.f, 16.f}}, false},
      {"turned a little more", {false, {20.f, 20.f, 24.f, 24.f}, 17.5}, {false, {20.f, 20.f, 24.f, 24.f}, 17.6}, false},
  };
  for (const Case& c : cases) {
    DrawList lists[2];
    const Quad* quads[2] = {&c.a, &c.b};
    for (int k = 0; k < 2; ++k) {
      lists[k].Begin(64, 64);
      lists[k].AddClear(40, 90, 160, 255);
      const Quad& q = *quads[k];
      if (q.fill) lists[k].AddFill(q.dst, SDL_BLENDMODE_BLEND, 250, 120, 30, 170);
      else lists[k].AddTexture(art, {0, 0, 16, 16}, q.dst, q.angle, q.flip, 255, 230, 210, 220);
    }
    const FrameDamage d = CompareFrames(lists[0], lists[1]);
    EXPECT_EQ(d.nothing, c.same) << c.name;
    // Pixels are compared just for pairs called the same. Calling equal pictures different costs a
    // redraw and no more, while the reverse would leave a stale frame on the target.
    if (c.same) { EXPECT_EQ(Drawn(renderer, target, lists[0]), Drawn(renderer, target, lists[1])) << c.name; }
  }
  // A GPU draws between pixels: there every fraction counts.
  DrawList exact[2];
  for (int k = 0; k < 2; ++k) {
    // Turns off the dropping of fractions. The two fills start at 10.2 and 10.7, which would both
    // be 10 in whole pixels, and must now count as different.
    exact[k].Begin(64, 64, /*wholePixels=*/false);
    exact[k].AddFill({10.2f + 0.5f * static_cast<float>(k), 10.f, 8.f, 8.f}, SDL_BLENDMODE_BLEND, 250, 120, 30, 170);
  }
  EXPECT_FALSE(CompareFrames(exact[0], exact[1]).nothing);
  SDL_DestroyTexture(art);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(target);
}

}  // namespace

namespace {

// A scaled copy drawn from its resized texture draws exactly what the renderer draws from the
// texture itself: blended or copied, tinted, faded, crossing the target's edge, under a clip of
// its own, into the window's kind of target and an offscreen one. One its own clip cuts inside
// the target, and turned ones, are left to the renderer. Once held, a copy drawn cut by a
// redrawn area draws there what the whole copy draws.
TEST(ReplayCacheTest, DrawsWhatTheRendererDrawsFromTheTexture) {
  // resized says whether the cache must hold a resized copy after two frames; the pictures have to
  // match either way. The defaults describe a blended copy with no turn, tint, fade or clip that
  // is expected to be held.
  struct Draw {
    const char* name;
    SDL_Rect src;
    SDL_FRect dst;
    double angle = 0;
    uint8_t flip = SDL_FLIP_NONE, r = 255, a = 255;
    bool opaque = false, clipped = false, resized = true;
  };
  // The clip spans x 15 to 75 and y 25 to 75. The copy at (20, 28) ends at (50.5, 48.5), inside
  // it, so it is held; the one at (5, 5) loses its left and top to the clip and is not. The
  // unscaled one keeps its 40 by 30 size, so there is nothing to resize.
  const Draw draws[] = {
      // clang-format off
      {"scaled down", {0, 0, 40, 30}, {10.4f, 12.7f, 33.6f, 25.2f}},
      {"scaled up, part of the texture", {3, 2, 30, 20}, {20.5f, 20.25f, 61.3f, 37.8f}},
      {"tinted and faded", {0, 0, 40, 30}, {30, 40, 52.9f, 21.1f}, 0, SDL_FLIP_NONE, 180, 140},
      {"opaque, copied", {0, 0, 40, 30}, {15.2f, 50.6f, 47.9f, 33.1f}, 0, SDL_FLIP_NONE, 255, 255, true},
      {"opaque, tinted", {0, 0, 40, 30}, {15.2f, 50.6f, 47.9f, 33.1f}, 0, SDL_FLIP_NONE, 90, 255, true},
      {"across the left edge", {0, 0, 40, 30}, {-9.5f, 30, 44.2f, 36.7f}},
      {"across the bottom edge, clipped", {0, 0, 40, 30}, {40, 80.3f, 45.5f, 39.9f}, 0, SDL_FLIP_NONE, 255, 255, false, true},
      {"inside its own clip", {0, 0, 40, 30}, {20, 28, 30.5f, 20.5f}, 0, SDL_FLIP_NONE, 255, 255, false, true},
      {"cut by its own clip", {0, 0, 40, 30}, {5, 5, 70.5f, 60.5f}, 0, SDL_FLIP_NONE, 255, 255, false, true, false},
      {"turned", {0, 0, 40, 30}, {30.3f, 30.8f, 36.4f, 27.6f}, 23.5, SDL_FLIP_NONE, 120, 200, false, true, false},
      {"mirrored", {2, 1, 36, 28}, {25, 35, 41.5f, 31.5f}, 0, SDL_FLIP_HORIZONTAL, 255, 255, false, false, false},
      {"not scaled", {0, 0, 40, 30}, {25.5f, 35.5f, 40, 30}, 0, SDL_FLIP_NONE, 255, 255, false, false, false},
      // clang-format on
  };
  const SDL_Rect clip{15, 25, 60, 50};
  for (const Uint32 format : {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888}) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 100, 100, 32, format);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr);
    std::vector<uint32_t> texels(40 * 30), solid(40 * 30);
    for (size_t i = 0; i < texels.size(); ++i) {
      const uint32_t v = static_cast<uint32_t>(i * 2654435761u);
      // Every fifth texel is fully clear but keeps its colour, which linear scaling mixes with its
      // neighbours; the others have an alpha of at least 48. The resized copy has to reproduce
      // that mixing exactly.
      texels[i] = (i % 5 == 0 ? 0u : (v >> 24) | 0x30u) << 24 | (v >> 8 & 0xffffff);
      solid[i] = 0xff000000u | (v >> 8);
    }
    SDL_Texture* textures[2];
    for (int k = 0; k < 2; ++k) {
      textures[k] = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 40, 30);
      SDL_UpdateTexture(textures[k], nullptr, (k ? solid : texels).data(), 40 * 4);
      SDL_SetTextureBlendMode(textures[k], SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(textures[k], SDL_ScaleModeLinear);
    }
    DrawList::MarkOpaque(textures[1]);
    for (const Draw& d : draws) {
      const std::string name = std::string(d.name) + " into " + SDL_GetPixelFormatName(format);
      DrawList list;
      list.Begin(100, 100);
      list.AddFill({0, 0, 100, 100}, SDL_BLENDMODE_NONE, 30, 90, 150, 255);
      list.AddFill({50, 0, 50, 100}, SDL_BLENDMODE_NONE, 250, 10, 70, 255);
      list.SetClip(d.clipped ? &clip : nullptr);
      list.AddTexture(textures[d.opaque ? 1 : 0], d.src, d.dst, d.angle, d.flip, d.r, 255, 255, d.a);
      // (A target without alpha may be left any fourth byte.)
      const uint32_t mask = format == SDL_PIXELFORMAT_RGB888 ? 0xffffffu : 0xffffffffu;
      // A new cache for each draw, so that size() below counts this copy and nothing left from an
      // earlier row.
      ReplayCache copies;
      // Replays the list, with or without the cache, and reads the result back. With an area,
      // pixels outside it come back as 0, so what the replay leaves there does not affect the
      // comparison.
      auto drawn = [&](const DrawList& l, const SDL_Rect* area, bool cached) {
        // Scribbles over the target first; otherwise the previous full replay would still be
        // there, and an area left undrawn would match all the same.
        if (area) SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 1, 2, 3));
        l.Replay(renderer, area, cached ? &copies : nullptr);
        SDL_RenderFlush(renderer);
        std::vector<uint32_t> out;
        for (int y = 0; y < 100; ++y)
          for (int x = 0; x < 100; ++x) {
            const bool in = !area || (x >= area->x && x < area->x + area->w && y >= area->y && y < area->y + area->h);
            out.push_back(in ? static_cast<const uint32_t*>(target->pixels)[y * 100 + x] & mask : 0);
          }
        return out;
      };
      const std::vector<uint32_t> plain = drawn(list, nullptr, false);
      // Both frames must look right whether or not a copy is ready yet; by the end of the second,
      // a draw marked resized must be held.
      for (long long frame = 1; frame <= 2; ++frame) {
        copies.BeginFrame(renderer, frame, 1 << 20);
        EXPECT_EQ(drawn(list, nullptr, true), plain) << name << ", frame " << frame;
      }
      EXPECT_EQ(copies.size(), d.resized ? 1u : 0u) << name;
      copies.BeginFrame(renderer, 3, 1 << 20);
      EXPECT_EQ(drawn(list, nullptr, true), plain) << name << ", from the copy";

      // Redrawn in an area that cuts the copy, over a scribbled target.
      if (copies.HoldsResized(list.commands().back(), 100, 100)) {
        // Starts 7 across and 5 down from the copy's corner, so the area's edges run through the
        // copy. For the one at (10.4, 12.7) that gives (17, 17), 19 wide and 13 tall.
        const SDL_Rect area{static_cast<int>(d.dst.x) + 7, static_cast<int>(d.dst.y) + 5, 19, 13};
        std::vector<uint32_t> part = plain;
        for (int y = 0; y < 100; ++y)
          for (int x = 0; x < 100; ++x)
            if (x < area.x || x >= area.x + area.w || y < area.y || y >= area.y + area.h) part[y * 100 + x] = 0;
        EXPECT_EQ(drawn(list, &area, true), part) << name << ", cut";
      }
      copies.Clear();
    }
    for (SDL_Texture* t : textures) SDL_DestroyTexture(t);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
  }
}

}  // namespace

namespace {

// A rectangle of one colour filled as a shape is drawn from the flat tile exactly as the
// renderer fills it, corner to corner in each order, inside the target or across its edges,
// under a clip or not, opaque, faded or clear, into either kind of target. Shapes the tile
// cannot stand for (the other diagonal, off the pixel grid, two colours) are left alone.
TEST(ReplayCacheTest, FlatRectanglesDrawWhatTheRendererFills) {
  struct Box {
    float x0, y0, x1, y1;
  };
  const Box boxes[] = {{12, 9, 71, 40}, {0, 0, 100, 100}, {-20, 60, 45, 130}, {30, 20, 350, 64}, {40.5f, 10, 60, 30}};
  // 1 doubles as a marker: with it the last vertex gets blue 99 instead of 20, which makes the
  // shape two-coloured.
  const uint8_t alphas[] = {255, 140, 1, 0};
  const SDL_Rect clip{15, 25, 60, 50};
  for (const Uint32 format : {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888}) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 100, 100, 32, format);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr);
    // Shared by all the shapes in this format, so a tile left in the colour of an earlier shape
    // would show in a later one.
    ReplayCache cache;
    int frame = 0, tiled = 0;
    for (const Box& box : boxes)
      for (int first = 0; first < 4; ++first)
        for (int turn : {1, 3})
          for (const uint8_t alpha : alphas)
            for (const bool clipped : {false, true}) {
              // Corners clockwise from the top left; vertex k is corner (first + k * turn) % 4.
              const float corners[4][2] = {{box.x0, box.y0}, {box.x1, box.y0}, {box.x1, box.y1}, {box.x0, box.y1}};
              float xy[8];
              uint8_t rgba[16];
              for (int k = 0; k < 4; ++k) {
                // A turn of 3 steps backwards, as 3 is -1 modulo 4: from corner 1 the order is 1,
                // 0, 3, 2, against 1, 2, 3, 0 with a turn of 1.
                xy[k * 2] = corners[(first + k * turn) % 4][0];
                xy[k * 2 + 1] = corners[(first + k * turn) % 4][1];
                const uint8_t colour[4] = {200, 60, static_cast<uint8_t>(k == 3 && alpha == 1 ? 99 : 20), alpha};
                std::memcpy(&rgba[k * 4], colour, 4);
              }
              // The two triangles share the edge from vertex 0 to vertex 2, so first decides which
              // diagonal splits the box: an odd one joins top right and bottom left, an even one
              // the other two corners.
              const int fan[6] = {0, 1, 2, 0, 2, 3};
              DrawList list;
              list.Begin(100, 100);
              list.AddFill({0, 0, 100, 100}, SDL_BLENDMODE_NONE, 30, 90, 150, 255);
              list.AddFill({50, 0, 50, 100}, SDL_BLENDMODE_NONE, 250, 10, 70, 255);
              // A flat rectangle of another colour first: the tile changes colour between them.
              const float before[8] = {5, 95, 95, 95, 95, 5, 5, 5};
              const uint8_t grey[16] = {90, 90, 90, 100, 90, 90, 90, 100, 90, 90, 90, 100, 90, 90, 90, 100};
              list.AddShape(before, grey, 4, fan, 6);
              list.SetClip(clipped ? &clip : nullptr);
              list.AddShape(xy, rgba, 4, fan, 6);
              // Looking at x0 alone is enough for the pixel grid, since 40.5 is the one fractional
              // coordinate among the boxes. An alpha of 0 still counts as flat.
              const bool flat = box.x0 == std::floor(box.x0) && alpha != 1 && first % 2 == 1;
              const std::string name = "box at " + std::to_string(box.x0) + "," + std::to_string(box.y0) +
                                       " from corner " + std::to_string(first) + " turning " + std::to_string(turn) +
                                       " alpha " + std::to_string(alpha) + (clipped ? " clipped" : "") + " into " +
                                       SDL_GetPixelFormatName(format);
              EXPECT_EQ(list.commands().back().flatRect, flat) << name;
              tiled += flat;
              const std::vector<uint32_t> plain = Drawn(renderer, target, list);
              cache.BeginFrame(renderer, ++frame, 1 << 20);
              list.Replay(renderer, nullptr, &cache);
              SDL_RenderFlush(renderer);
              std::vector<uint32_t> tiledPixels(plain.size());
              for (int y = 0; y < 100; ++y)
                std::memcpy(
                    &tiledPixels[static_cast<size_t>(y) * 100],
                    static_cast<const unsigned char*>(target->pixels) + static_cast<ptrdiff_t>(y) * target->pitch, 400);
              ASSERT_EQ(tiledPixels, plain) << name;
            }
    // Guards against a run in which no shape was flat. 4 boxes, 2 starting corners, 2 turns, 3
    // alphas and 2 clip states should give 96.
    EXPECT_GT(tiled, 0);
    cache.Clear();
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
  }
}

}  // namespace

namespace {

// An area is redrawn from the last command that sets all of it; what lies under that command,
// or under one that only seems to cover it (faded, turned, blended, clipped short), is still
// seen through or around it.
TEST(FrameDamageTest, AreaRedrawnFromWhatCoversItDrawsTheWholeFrame) {
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 80, 80, 32, SDL_PIXELFORMAT_RGB888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
  ASSERT_NE(renderer, nullptr);
  SDL_Texture* solid = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 32, 32);
  std::vector<uint32_t> texels(32 * 32);
  for (size_t i = 0; i < texels.size(); ++i) texels[i] = 0xff000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
  SDL_UpdateTexture(solid, nullptr, texels.data(), 32 * 4);
  SDL_SetTextureBlendMode(solid, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(solid, SDL_ScaleModeLinear);
  DrawList::MarkOpaque(solid);
  const SDL_Rect area{20, 20, 30, 25};
  // wide holds all of the area, which spans x 20 to 50 and y 20 to 45. short_ ends at x = 40, so
  // the last ten columns of the area fall outside it; the underscore keeps the name clear of the
  // keyword.
  const SDL_Rect wide{10, 10, 60, 60}, short_{10, 10, 30, 60};
  struct Cover {
    const char* name;
    enum { Fill, Copy } kind;
    SDL_FRect at;
    uint8_t blend = SDL_BLENDMODE_NONE, alpha = 255;
    double angle = 0;
    const SDL_Rect* clip = nullptr;
  };
  // The plain fill spans 15 to 55 both ways and so sets the whole area, while the one from x = 21
  // leaves column 20 to what lies below. The opaque copy runs from 18 to 50 across and 19 to 51
  // down, ending exactly on the area's right edge. The turned copy surrounds the area, but turning
  // keeps it blended.
  const Cover covers[] = {
      {"a fill", Cover::Fill, {15, 15, 40, 40}},
      {"a blended fill", Cover::Fill, {15, 15, 40, 40}, SDL_BLENDMODE_BLEND, 160},
      {"a fill short of it", Cover::Fill, {21, 15, 40, 40}},
      {"an opaque copy", Cover::Copy, {18, 19, 32, 32}},
      {"an opaque copy scaled to it", Cover::Copy, {20.f, 20.f, 30.f, 25.f}},
      {"an opaque copy in a wider clip", Cover::Copy, {18, 19, 32, 32}, SDL_BLENDMODE_NONE, 255, 0, &wide},
      {"an opaque copy clipped short", Cover::Copy, {18, 19, 32, 32}, SDL_BLENDMODE_NONE, 255, 0, &short_},
      {"a faded opaque copy", Cover::Copy, {18, 19, 32, 32}, SDL_BLENDMODE_NONE, 200},
      {"a turned opaque copy", Cover::Copy, {5, 5, 70, 70}, SDL_BLENDMODE_NONE, 255, 3},
  };
  for (const Cover& cover : covers) {
    DrawList list;
    list.Begin(80, 80);
    list.AddClear(10, 20, 30, 255);
    // Ends at y = 40, inside the area, so what lies beneath a cover has two colours there and a
    // command skipped by mistake would show.
    list.AddFill({0, 0, 80, 40}, SDL_BLENDMODE_NONE, 250, 40, 40, 255);
    list.SetClip(cover.clip);
    if (cover.kind == Cover::Fill) list.AddFill(cover.at, cover.blend, 40, 200, 90, cover.alpha);
    else list.AddTexture(solid, {0, 0, 32, 32}, cover.at, cover.angle, SDL_FLIP_NONE, 255, 255, 255, cover.alpha);
    list.SetClip(nullptr);
    // Comes after the cover and crosses the area, so a replay that starts at the cover still has
    // to go on to the end of the list.
    list.AddFill({25, 30, 40, 8}, SDL_BLENDMODE_BLEND, 255, 255, 0, 90);
    const std::vector<uint32_t> whole = Drawn(renderer, target, list);
    SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 1, 2, 3));
    list.Replay(renderer, &area);
    SDL_RenderFlush(renderer);
    for (int y = area.y; y < area.y + area.h; ++y)
      for (int x = area.x; x < area.x + area.w; ++x)
        ASSERT_EQ(static_cast<const uint32_t*>(target->pixels)[y * 80 + x] & 0xffffff,
                  whole[static_cast<size_t>(y * 80 + x)] & 0xffffff)
            << "under " << cover.name << ", at " << x << "," << y;
  }
  SDL_DestroyTexture(solid);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(target);
}

}  // namespace
