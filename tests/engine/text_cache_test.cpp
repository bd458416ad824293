// SPDX-License-Identifier: MIT
// Rendered text: the fonts the cache keeps for each size and outline (and closes when too many
// are open or when they go unused) never change a pixel of what it renders.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/FontLibrary.h"
#include "engine/render/TextCache.h"

namespace {

struct Pixels {
  int width = 0, height = 0;
  std::vector<uint32_t> argb;
  bool operator==(const Pixels&) const = default;
};

// A texture's own pixels, copied without blending onto a cleared surface.
Pixels Read(SDL_Renderer* renderer, SDL_Surface* target, SDL_Texture* texture, int w, int h) {
  Pixels p{w, h, {}};
  if (!texture || w > target->w || h > target->h) return p;
  SDL_FillRect(target, nullptr, 0);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
  const SDL_Rect dst{0, 0, w, h};
  SDL_RenderCopy(renderer, texture, nullptr, &dst);
  SDL_RenderFlush(renderer);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const unsigned char*>(target->pixels) +
                                                        static_cast<ptrdiff_t>(y) * target->pitch);
    p.argb.insert(p.argb.end(), row, row + w);
  }
  return p;
}

struct Rendered {
  Pixels glyphs, outline;
  bool operator==(const Rendered&) const = default;
};

Rendered Render(engine::TextCache& cache, SDL_Renderer* renderer, SDL_Surface* target,
                const engine::TextCache::Request& request) {
  const engine::TextCache::Block* b = cache.Get(renderer, request);
  if (!b) return {};
  return {Read(renderer, target, b->glyphs, b->width, b->height),
          Read(renderer, target, b->outline, b->outlineWidth, b->outlineHeight)};
}

// The same request drawn by fonts opened for it alone.
Pixels RenderAlone(engine::FontLibrary& files, SDL_Renderer* renderer, SDL_Surface* target,
                   const engine::TextCache::Request& request, int outline) {
  const std::string& path = files.FilePath(request.bold);
  TTF_Font* font = TTF_OpenFont(path.c_str(), request.pointSize);
  if (!font) return {};
  if (request.bold && path == files.FilePath(false)) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
  if (outline > 0) TTF_SetFontOutline(font, outline);
  const int align = static_cast<int>(request.align);
  TTF_SetFontWrappedAlign(font, align == 0   ? TTF_WRAPPED_ALIGN_LEFT
                                : align == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                             : TTF_WRAPPED_ALIGN_RIGHT);
  const std::string text(request.text);
  const SDL_Color white{255, 255, 255, 255};
  SDL_Surface* s =
      request.wrapWidth > 0 || text.find('\n') != std::string::npos
          ? TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, static_cast<Uint32>(request.wrapWidth))
          : TTF_RenderUTF8_Blended(font, text.c_str(), white);
  TTF_CloseFont(font);
  if (!s) return {};
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
  Pixels p = Read(renderer, target, t, s->w, s->h);
  SDL_DestroyTexture(t);
  SDL_FreeSurface(s);
  return p;
}

TEST(TextCache, KeptFontsRenderTheSamePixelsAsFreshOnes) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 1024, 512, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(target, nullptr);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
  ASSERT_NE(renderer, nullptr);

  // A counter ticking up and labels, at more sizes and outlines than the fonts kept at once,
  // each size met again after others: the kept cache serves them from reused or reopened fonts.
  std::vector<engine::TextCache::Request> requests;
  const char* texts[] = {"3360", "3370", "Out of shots", "Two lines\nof text"};
  for (int round = 0; round < 2; ++round)
    for (int size = 12; size < 12 + static_cast<int>(engine::FontLibrary::kMaxFaces) + 2; ++size)
      for (const char* text : texts) {
        engine::TextCache::Request r;
        r.text = text;
        r.pointSize = size;
        r.bold = (size + round) % 2 == 0;
        r.outline = size % 3;
        r.wrapWidth = round == 1 && size % 4 == 0 ? 120 : 0;
        r.align = static_cast<engine::TextAlignment>(size % 3);
        requests.push_back(r);
      }

  engine::FontLibrary files;  // also keeps SDL_ttf started
  ASSERT_FALSE(files.FilePath(false).empty());
  engine::TextCache kept;
  long long frame = 0;
  for (const engine::TextCache::Request& r : requests) {
    if (&r == &requests[requests.size() / 2]) {
      frame += 1000;  // a while later: everything idle is closed, the second half opens it again
      kept.SetFrame(frame);
      kept.Trim(10);
    }
    kept.SetFrame(++frame);  // no two requests are the same: each is rendered, by kept fonts or new ones
    const Rendered got = Render(kept, renderer, target, r);
    const Rendered want{RenderAlone(files, renderer, target, r, 0),
                        r.outline > 0 ? RenderAlone(files, renderer, target, r, r.outline) : Pixels{}};
    ASSERT_FALSE(want.glyphs.argb.empty()) << r.text << " at " << r.pointSize;
    EXPECT_TRUE(got == want) << r.text << " at " << r.pointSize << " outline " << r.outline << " bold " << r.bold;
  }
  kept.ReleaseRenderer(renderer);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(target);
}

}  // namespace
