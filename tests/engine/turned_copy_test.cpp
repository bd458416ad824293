// SPDX-License-Identifier: MIT
// Our own turned copies: the same pixels from the vector and portable paths and from any part
// drawn alone, the picture where SDL's own turn puts it, and the draw list using them only where
// it can read the texture in place.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/TurnedCopy.h"

using namespace engine;

namespace {

// Side in pixels of the square drawn on. The plain vectors pack their rows, so their pitch is
// kSize * 4 = 384 bytes; an SDL surface may pad its rows and is walked by its own pitch.
constexpr int kSize = 96;

// A picture no turn or mirror maps onto itself: a gradient with a transparent margin, a
// half-transparent band and one opaque corner block.
std::vector<uint32_t> Picture(int w, int h) {
  std::vector<uint32_t> texels(static_cast<size_t>(w) * static_cast<size_t>(h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // At 40 x 30 the band is rows 16 to 18, as both comparisons with h / 2 = 15 are strict, and
      // the bright blue block is x below 13, y below 10. The margin keeps alpha 0 where the band
      // meets it.
      uint32_t a = (x < 2 || y < 2 || x >= w - 2 || y >= h - 2) ? 0 : 255;
      if (a && y > h / 2 && y < h / 2 + 4) a = 120;
      const uint32_t r = static_cast<uint32_t>(x * 255 / w), g = static_cast<uint32_t>(y * 255 / h);
      const uint32_t b = (x < w / 3 && y < h / 3) ? 255 : 40;
      texels[static_cast<size_t>(y * w + x)] = a << 24 | r << 16 | g << 8 | b;
    }
  return texels;
}

std::vector<uint32_t> Backdrop() {
  std::vector<uint32_t> px(kSize * kSize);
  // The unsigned product wraps and the shift leaves 24 bits, so alpha stays 0xff while neighbours
  // differ in colour. The value depends on i alone: a second call gives the same picture, and
  // changed pixels are found by comparing.
  for (int i = 0; i < kSize * kSize; ++i) px[static_cast<size_t>(i)] = 0xff000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
  return px;
}

struct Case {
  const char* name;
  int x, y;
  float w, h;
  double angle;
  bool flipH, flipV;
  uint8_t r, a;
};

// The source is 40 x 30, so entries of that size are unscaled, 70.3 x 55.6 enlarges and 21.7 x
// 13.2 reduces. The copy at -15, 70 leaves the square on the left and at the bottom.
const Case kCases[] = {
    {"turned", 20, 24, 40, 30, 17.5, false, false, 255, 255},
    {"turned far, scaled up, tinted and faded", 10, 12, 70.3f, 55.6f, 201.25, false, false, 180, 140},
    {"scaled down and turned backwards", 30, 30, 21.7f, 13.2f, -63, false, false, 255, 255},
    {"mirrored", 8, 40, 40, 30, 0, true, false, 255, 255},
    {"mirrored both ways and turned", 30, 20, 40, 30, 90, true, true, 255, 200},
    {"crossing the edge", -15, 70, 48, 40, 33, false, false, 255, 255},
    {"scaled up, unturned", 10, 12, 57, 41, 0, false, false, 255, 255},
    {"scaled down, unturned, faded", 50, 60, 23, 17, 0, false, false, 90, 160},
};

// The copy only points at the texels, so the vector must outlive it. Its source pitch counts
// texels (40), unlike the byte pitch DrawTurnedCopy takes for the target.
TurnedCopy CopyOf(const Case& c, const std::vector<uint32_t>& texels) {
  TurnedCopy t;
  t.texels = texels.data();
  t.pitch = 40;
  t.srcW = 40;
  t.srcH = 30;
  t.x = c.x, t.y = c.y, t.w = c.w, t.h = c.h;
  t.angle = c.angle;
  t.flipH = c.flipH, t.flipV = c.flipV;
  t.r = c.r, t.a = c.a;
  return t;
}

TEST(TurnedCopyTest, EveryPathAndEveryPartDrawsTheSamePixels) {
  const std::vector<uint32_t> texels = Picture(40, 30);
  const SDL_Rect all{0, 0, kSize, kSize};
  // These tile the square with no gap or overlap: 37 + 59 and 50 + 46 across, 41 + 55 down. An
  // overlap would blend half-transparent pixels twice and spoil the comparison.
  const SDL_Rect parts[] = {{0, 0, 37, 41}, {37, 0, 59, 41}, {0, 41, 50, 55}, {50, 41, 46, 55}};
  for (const Case& c : kCases) {
    const TurnedCopy t = CopyOf(c, texels);
    std::vector<uint32_t> whole = Backdrop(), portable = Backdrop(), pieced = Backdrop();
    DrawTurnedCopy(t, whole.data(), kSize * 4, all);
    DrawTurnedCopy(t, portable.data(), kSize * 4, all, /*vector=*/false);
    for (const SDL_Rect& p : parts) DrawTurnedCopy(t, pieced.data(), kSize * 4, p);
    // Equal to the bit, with no allowance for rounding. Both checks would also pass if nothing
    // were drawn, hence the count of changed pixels further down.
    EXPECT_EQ(whole, portable) << c.name;
    EXPECT_EQ(whole, pieced) << c.name;
    // Only inside its bounds, and something was drawn.
    const SDL_Rect bounds = TurnedCopyBounds(t);
    const std::vector<uint32_t> before = Backdrop();
    int changed = 0;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        const size_t i = static_cast<size_t>(y * kSize + x);
        if (whole[i] == before[i]) continue;
        ++changed;
        const SDL_Point p{x, y};
        EXPECT_TRUE(SDL_PointInRect(&p, &bounds)) << c.name << " at " << x << "," << y;
      }
    EXPECT_GT(changed, 100) << c.name;
  }
}

TEST(TurnedCopyTest, AnUnscaledMirrorCopiesTheTexelsExactly) {
  const std::vector<uint32_t> texels = Picture(40, 30);
  std::vector<uint32_t> px(kSize * kSize, 0xff000000u);
  TurnedCopy t = CopyOf({"", 5, 7, 40, 30, 0, true, false, 255, 255}, texels);
  DrawTurnedCopy(t, px.data(), kSize * 4, {0, 0, kSize, kSize});
  for (int y = 2; y < 28; ++y)
    for (int x = 2; x < 38; ++x) {
      // Target pixel (x + 5, y + 7) shows column 39 - x of the same row: x = 2 takes column 37.
      // The loops leave out the two-texel transparent margin.
      const uint32_t texel = texels[static_cast<size_t>(y * 40 + (39 - x))];
      // The half-transparent band mixes with the black behind it, so only opaque texels can arrive
      // unchanged.
      if ((texel >> 24) != 255) continue;
      ASSERT_EQ(px[static_cast<size_t>((y + 7) * kSize + x + 5)], texel) << x << "," << y;
    }
}

// Drawn by SDL's software renderer and by us, the same command lands in the same place: the
// colours differ only at rims and by rounding, never by a turn the other way, a mirror or a
// stretch the wrong way.
TEST(TurnedCopyTest, DrawsWhereTheRenderersOwnTurnDraws) {
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
  ASSERT_NE(renderer, nullptr);
  const std::vector<uint32_t> texels = Picture(40, 30);
  // k picks both the texture and the way it is drawn: 0 is static with own copies off, 1 is
  // streaming, which SDL lets a caller lock to reach its pixels, with them on.
  SDL_Texture* textures[2];
  for (int k = 0; k < 2; ++k) {
    textures[k] = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                    k ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, 40, 30);
    SDL_UpdateTexture(textures[k], nullptr, texels.data(), 40 * 4);
    SDL_SetTextureBlendMode(textures[k], SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(textures[k], SDL_ScaleModeLinear);
  }
  const std::vector<uint32_t> backdrop = Backdrop();
  for (const Case& c : kCases) {
    std::vector<uint32_t> drawn[2];
    for (int k = 0; k < 2; ++k) {
      // Both drawings must start from the same backdrop, or the first would show through in the
      // second.
      for (int y = 0; y < kSize; ++y)
        std::memcpy(static_cast<unsigned char*>(target->pixels) + y * target->pitch, &backdrop[static_cast<size_t>(y * kSize)],
                    kSize * 4);
      DrawList list;
      list.Begin(kSize, kSize, true, /*ownCopies=*/k == 1);
      // A path that ignored this inset would change rim pixels the other leaves alone.
      const SDL_Rect clip{4, 4, kSize - 8, kSize - 8};
      list.SetClip(&clip);
      const uint8_t flip = (c.flipH ? SDL_FLIP_HORIZONTAL : 0) | (c.flipV ? SDL_FLIP_VERTICAL : 0);
      list.AddTexture(textures[k], {0, 0, 40, 30}, {static_cast<float>(c.x), static_cast<float>(c.y), c.w, c.h}, c.angle,
                      flip, c.r, 255, 255, c.a);
      list.Replay(renderer, nullptr, nullptr, target);
      // SDL may batch its commands, so they are flushed before the surface is read directly.
      SDL_RenderFlush(renderer);
      for (int y = 0; y < kSize; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const unsigned char*>(target->pixels) + y * target->pitch);
        drawn[k].insert(drawn[k].end(), row, row + kSize);
      }
    }
    int far = 0, changed = 0;
    for (size_t i = 0; i < drawn[0].size(); ++i) {
      // A pixel counts when either drawing altered it, so a picture landing in two different
      // places counts in both.
      if (drawn[0][i] != backdrop[i] || drawn[1][i] != backdrop[i]) ++changed;
      int worst = 0;
      for (int s = 0; s < 24; s += 8)
        worst = std::max(worst, std::abs(static_cast<int>(drawn[0][i] >> s & 255) - static_cast<int>(drawn[1][i] >> s & 255)));
      if (worst > 48) ++far;
    }
    EXPECT_GT(changed, 100) << c.name;
    // Fewer than one changed pixel in eight may differ by more than 48 in a colour channel: of
    // 1200 changed, 149 pass and 150 fail.
    EXPECT_LT(far * 8, changed) << c.name << ": " << far << " of " << changed << " pixels far apart";
  }
  // Textures go before the renderer that owns them, and the surface last, as the renderer draws
  // into it.
  for (SDL_Texture* t : textures) SDL_DestroyTexture(t);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(target);
}

// Our own copies need no whole redraw when a changed area cuts them (the renderer's scaled
// copies do): redrawn in the damaged parts only, a frame comes out as the whole replay draws it.
TEST(TurnedCopyTest, AFrameRedrawnWhereItChangedMatchesTheWholeReplay) {
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_RGB888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
  ASSERT_NE(renderer, nullptr);
  const std::vector<uint32_t> texels = Picture(40, 30);
  SDL_Texture* art = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, 40, 30);
  SDL_UpdateTexture(art, nullptr, texels.data(), 40 * 4);
  SDL_SetTextureBlendMode(art, SDL_BLENDMODE_BLEND);
  // Two frames differ only in the x of the small fill, which lies over both pictures, so the
  // damage cuts through each of them.
  const auto frame = [&](float moving) {
    DrawList list;
    list.Begin(kSize, kSize, true, /*ownCopies=*/true);
    list.AddClear(20, 30, 40, 255);
    const SDL_Rect clip{6, 6, 80, 84};
    list.SetClip(&clip);
    list.AddTexture(art, {0, 0, 40, 30}, {3.4f, 5.2f, 88.1f, 70.6f}, 0, SDL_FLIP_NONE, 255, 255, 255, 255);
    list.AddTexture(art, {2, 1, 30, 25}, {20, 30, 50, 45}, 21, SDL_FLIP_VERTICAL, 200, 255, 230, 220);
    list.SetClip(nullptr);
    list.AddFill({moving, 40, 9, 9}, SDL_BLENDMODE_BLEND, 250, 250, 0, 200);
    return list;
  };
  const auto read = [&] {
    std::vector<uint32_t> out;
    for (int y = 0; y < kSize; ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const unsigned char*>(target->pixels) + y * target->pitch);
      // The top byte of this format carries no colour, so it is masked out of the comparison.
      for (int x = 0; x < kSize; ++x) out.push_back(row[x] & 0xffffff);
    }
    return out;
  };
  const DrawList before = frame(30), after = frame(52);
  before.Replay(renderer, nullptr, nullptr, target);
  const FrameDamage d = CompareFrames(before, after);
  // Either flag would leave no partial redraw to test.
  ASSERT_FALSE(d.nothing || d.whole);
  long long area = 0;
  for (const SDL_Rect& r : d.rects) {
    // Each part is drawn over what the first frame left, so damage that missed a changed pixel
    // would leave the old one showing.
    after.Replay(renderer, &r, nullptr, target);
    area += static_cast<long long>(r.w) * r.h;
  }
  // The two 9 x 9 squares cover 162 pixels, and one box round both 31 x 9 = 279, well under 800.
  // The clipped large picture alone covers over 5000.
  EXPECT_LT(area, 40 * 20) << "the scaled picture under the move is not redrawn whole";
  const std::vector<uint32_t> pieced = read();
  after.Replay(renderer, nullptr, nullptr, target);
  EXPECT_EQ(pieced, read());
  SDL_DestroyTexture(art);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(target);
}

}  // namespace
