// SPDX-License-Identifier: MIT
#include "engine/render/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/platform/Log.h"

namespace engine {
namespace {

// Renders text through SDL_ttf and keeps the resulting textures for reuse. Get builds a byte key,
// returns the stored block on a hit, and otherwise goes from font to surface to texture. The frame
// given to SetFrame is stamped on blocks by Get and is what Trim measures idleness against. The
// map holds raw texture pointers, so whatever erases a block must destroy its textures first.
struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

SurfacePtr RenderLines(TTF_Font* font, const std::string& text, int wrapWidth) {
  const SDL_Color white{255, 255, 255, 255};
  // The plain call does not break lines at '\n', so text containing one takes the wrapped call
  // even when the width is 0.
  if (wrapWidth > 0 || text.find('\n') != std::string::npos)
    return SurfacePtr(TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, static_cast<Uint32>(wrapWidth)));
  return SurfacePtr(TTF_RenderUTF8_Blended(font, text.c_str(), white));
}

SDL_Texture* ToTexture(SDL_Renderer* renderer, SDL_Surface* surface) {
  // On the software renderer, a streaming texture (which our own turned copies can read in
  // place) when the text is in the texture's format already, as blended text is.
  SDL_RendererInfo info{};
  SDL_Texture* t = nullptr;
  if (surface->format->format == SDL_PIXELFORMAT_ARGB8888 && SDL_GetRendererInfo(renderer, &info) == 0 &&
      (info.flags & SDL_RENDERER_SOFTWARE) != 0) {
    t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, surface->w, surface->h);
    // After a failed upload the texture is dropped and the general conversion below is tried
    // instead.
    if (t && SDL_UpdateTexture(t, nullptr, surface->pixels, surface->pitch) != 0) {
      SDL_DestroyTexture(t);
      t = nullptr;
    }
  }
  if (!t) t = SDL_CreateTextureFromSurface(renderer, surface);
  if (!t) return nullptr;
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  return t;
}

}  // namespace

// Renderers must still be alive here or have gone through ReleaseRenderer, because SDL frees a
// renderer's textures along with it.
TextCache::~TextCache() {
  for (auto& [key, b] : blocks_) {
    if (b.glyphs) SDL_DestroyTexture(b.glyphs);
    if (b.outline) SDL_DestroyTexture(b.outline);
  }
}

int TextCache::BucketPointSize(float size) {
  // Sizes round up; the small subtraction keeps float noise such as 16.0005 from becoming 17.
  int p = static_cast<int>(std::ceil(size - 1e-3f));
  if (p <= 16) return std::max(p, 2);
  if (p >= 512) return 512;
  int octave = 16;
  while (octave * 2 < p) octave *= 2;
  // For 35 the octave is 32 and the step 4, so the result is 36; 17 has octave 16 and step 2,
  // giving 18.
  int step = octave / 8;
  return (p + step - 1) / step * step;
}

// The returned pointer survives later insertions, since unordered_map does not move its elements,
// but not a Trim or ReleaseRenderer that erases the block.
const TextCache::Block* TextCache::Get(SDL_Renderer* renderer, const Request& req) {
  if (req.text.empty() || !renderer) return nullptr;
  const int align = static_cast<int>(req.align);
  // Asked for every label every frame: the key is the request's bytes, built in a kept buffer.
  const int fields[] = {req.pointSize, req.bold ? 1 : 0, req.outline, req.wrapWidth, align};
  std::string& key = key_;
  // The renderer's address must come first, as ReleaseRenderer matches on that prefix. Text goes
  // last, after parts of fixed length, so two different requests cannot run together into the same
  // key.
  key.assign(reinterpret_cast<const char*>(&renderer), sizeof renderer);
  key.append(reinterpret_cast<const char*>(fields), sizeof fields);
  key.append(req.text);
  if (auto it = blocks_.find(key); it != blocks_.end()) {
    it->second.lastUsed = frame_;
    return &it->second;
  }
  const int wrappedAlign = align == 0   ? TTF_WRAPPED_ALIGN_LEFT
                           : align == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                        : TTF_WRAPPED_ALIGN_RIGHT;
  // The plain and the outlined glyphs come from fonts of their own: each keeps its rendered
  // glyphs, so a counter that changes renders only what it has not shown before.
  TTF_Font* font = fonts_.Face(req.bold, req.pointSize);
  if (!font) return nullptr;
  // Alignment is state kept in the font, not an argument of the render call, so it is set before
  // each rendering.
  TTF_SetFontWrappedAlign(font, wrappedAlign);
  // The view need not end in a null character, which SDL_ttf's C strings require.
  const std::string text(req.text);
  SurfacePtr glyphs = RenderLines(font, text, req.wrapWidth);
  SurfacePtr outline;
  if (glyphs && req.outline > 0) {
    // Without an outlined face the block is still made, just with no outline.
    if (TTF_Font* outlined = fonts_.Face(req.bold, req.pointSize, req.outline)) {
      TTF_SetFontWrappedAlign(outlined, wrappedAlign);
      outline = RenderLines(outlined, text, req.wrapWidth);
    }
  }
  if (!glyphs) {
    Debug::LogWarning(fmt::format("Could not render the text \"{}\": {}", text, TTF_GetError()));
    return nullptr;
  }
  Block b;
  b.glyphs = ToTexture(renderer, glyphs.get());
  b.width = glyphs->w;
  b.height = glyphs->h;
  if (outline) {
    b.outline = ToTexture(renderer, outline.get());
    b.outlineWidth = outline->w;
    b.outlineHeight = outline->h;
  }
  b.pointSize = req.pointSize;
  b.lastUsed = frame_;
  // A block without its glyph texture is not stored, so the next request tries again.
  if (!b.glyphs) {
    if (b.outline) SDL_DestroyTexture(b.outline);
    return nullptr;
  }
  return &blocks_.emplace(key, b).first->second;
}

void TextCache::Trim(long long maxIdleFrames) {
  std::erase_if(blocks_, [&](auto& kv) {
    const Block& b = kv.second;
    // A block idle for exactly maxIdleFrames is kept.
    if (frame_ - b.lastUsed <= maxIdleFrames) return false;
    if (b.glyphs) SDL_DestroyTexture(b.glyphs);
    if (b.outline) SDL_DestroyTexture(b.outline);
    return true;
  });
  fonts_.Trim(maxIdleFrames);
}

// Call this before destroying the renderer, while its textures are still valid; blocks of other
// renderers stay.
void TextCache::ReleaseRenderer(SDL_Renderer* renderer) {
  const std::string prefix(reinterpret_cast<const char*>(&renderer), sizeof renderer);
  std::erase_if(blocks_, [&](auto& kv) {
    if (kv.first.compare(0, prefix.size(), prefix) != 0) return false;
    if (kv.second.glyphs) SDL_DestroyTexture(kv.second.glyphs);
    if (kv.second.outline) SDL_DestroyTexture(kv.second.outline);
    return true;
  });
}

}  // namespace engine
