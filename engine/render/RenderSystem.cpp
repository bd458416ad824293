// SPDX-License-Identifier: MIT
#include "engine/render/RenderSystem.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <SDL_image.h>
#else
#include <cairo.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>

#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Storage.h"
#include "engine/platform/WebPage.h"
#include "engine/render/ArtCache.h"
#include "engine/render/Camera.h"
#include "engine/render/Painter.h"
#include "engine/render/RenderContext.h"
#include "engine/render/Screen.h"
#include "engine/render/TextCache.h"
#include "engine/render/UIButton.h"
#include "engine/render/UICanvas.h"
#include "engine/render/UIGraphic.h"
#include "engine/render/WorldRenderer.h"

namespace engine {
namespace {

// Sizes not drawn for this long give their textures back (an animated zoom leaves a trail of
// sizes behind; the disk cache makes one needed again quickly).
constexpr long long kArtIdleFrames = 2 * kFramesPerSecond;
constexpr long long kTextIdleFrames = 3 * kFramesPerSecond;
// How long a new screen may wait for its art before it is shown without.
constexpr long long kArtWaitFrames = 3 * kFramesPerSecond;
// New textures a window frame may make past its first: a few milliseconds of work.
constexpr long long kTextureTexelsPerFrame = 1 << 19;

}  // namespace

RenderSystem::RenderSystem(Engine& engine) : engine_(engine) {}

RenderSystem::~RenderSystem() {
  if (window_) Forget(window_);
  if (offscreen_) {
    Forget(offscreen_);
    SDL_DestroyRenderer(offscreen_);
  }
  if (offscreenSurface_) SDL_FreeSurface(offscreenSurface_);
}

ArtCache& RenderSystem::art() {
  if (!art_) {
    // In a web page the cache folder lives only in the page's memory: art is made again each
    // start there (the browser rasterises it) rather than kept twice in memory.
    const std::string cache = page::kInPage ? std::string() : Storage::CacheDirectory();
    uint64_t capBytes = 0;
    if (!cache.empty()) {
      // A setting of the engine's store; the cache never grows past it on disk.
      const int megabytes = Prefs::GetInt(kArtCacheSetting, kArtCacheDefaultMegabytes);
      capBytes = static_cast<uint64_t>(std::max(1, megabytes)) << 20;
    }
    art_ = std::make_unique<ArtCache>(engine_.config().assetsDir, cache.empty() ? std::string() : cache + "/art-cache", 0,
                                      capBytes);
  }
  return *art_;
}

TextCache& RenderSystem::text() {
  if (!text_) text_ = std::make_unique<TextCache>();
  return *text_;
}

SDL_Surface* RenderSystem::PixelsOf(SDL_Renderer* renderer) const {
  if (!renderer) return nullptr;
  if (renderer == offscreen_) return offscreenSurface_;
  return renderer == window_ ? windowPixels_ : nullptr;
}

void RenderSystem::Forget(SDL_Renderer* renderer) {
  if (renderer == window_) copies_.Clear();
  if (art_) art_->ReleaseRenderer(renderer);
  if (text_) text_->ReleaseRenderer(renderer);
}

void RenderSystem::SetRenderer(SDL_Renderer* renderer, SDL_Surface* pixels) {
  windowPixels_ = renderer ? pixels : nullptr;
  if (renderer == window_) return;
  if (window_) Forget(window_);
  window_ = renderer;
}

const FrameDamage& RenderSystem::Render(SDL_Renderer* renderer, Redraw redraw) {
  damage_ = {};
  if (!renderer) {
    damage_.nothing = true;
    return damage_;
  }
  if (renderer != window_ && renderer != offscreen_) SetRenderer(renderer);
  SDL_Surface* pixels = PixelsOf(renderer);
  // The first frame of a new screen asks for its art at the exact sizes it is drawn at: its
  // still pictures are made once, not first at a bucket size and again when they settle.
  const bool newScreen = engine_.sceneLoads() != waitingScene_;
  if (newScreen) art().SetPreferExact(true);
  const int missing = Record(renderer, drawing_, false, true);
  if (newScreen) art().SetPreferExact(false);

  // A screen is shown once its art is ready (or after a while without it): until then the last
  // picture stays, rather than a frame with holes where its background or cover will be.
  const long long frame = engine_.frameCount();
  if (newScreen) {
    waitingScene_ = engine_.sceneLoads();
    waitingSince_ = frame;
  }
  if (engine_.sceneLoads() != shownScene_) {
    if (missing > 0 && frame - waitingSince_ < kArtWaitFrames && frame >= waitingSince_) {
      damage_.nothing = true;
      return damage_;
    }
    shownScene_ = waitingScene_;
    // The screens before it are gone: so are the textures only they drew.
    art().Trim(std::max(0LL, frame - waitingSince_));
    text().Trim(std::max(0LL, frame - waitingSince_));
  }
  // Art that cannot be drawn at all (a broken file) is not waited for.
  shownComplete_ = missing == 0 || !art().HasPendingRequests();
  // SDL's software renderer draws some commands far more cheaply from textures of the cache (a
  // GPU would only filter resized copies twice). Resized copies of scaled pictures: a byte for
  // each pixel of the window (a quarter of a window's worth of pictures) holds the pictures that
  // keep changing size, not big panels.
  ReplayCache* copies = drawing_.wholePixels() ? &copies_ : nullptr;
  if (copies)
    copies->BeginFrame(renderer, frame, static_cast<size_t>(drawing_.width()) * static_cast<size_t>(drawing_.height()));
  damage_ = CompareFrames(lastDrawn_, drawing_, 0.6f, copies);
  if (redraw == Redraw::Whole && !damage_.nothing) {
    damage_.whole = true;
    damage_.rects.clear();
  }
  if (damage_.whole) {
    drawing_.Replay(renderer, nullptr, copies, pixels);
  } else {
    for (const SDL_Rect& r : damage_.rects) drawing_.Replay(renderer, &r, copies, pixels);
  }
  std::swap(drawing_, lastDrawn_);
  return damage_;
}

int RenderSystem::Record(SDL_Renderer* renderer, DrawList& list, bool waitForArt, bool window) {
  ArtCache& artCache = art();
  TextCache& textCache = text();
  const long long frame = engine_.frameCount();
  artCache.SetFrame(frame);
  // The window spreads the making of textures over frames; an offscreen render waits for all.
  artCache.SetTextureBudget(window ? kTextureTexelsPerFrame : 0);
  textCache.SetFrame(frame);
  artCache.CollectFinished();

  const Screen& screen = engine_.screen();
  // SDL's software renderer draws at whole pixels; any other may draw between them.
  SDL_RendererInfo info{};
  const bool wholePixels = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  // Our own copies where the target's pixels will be at hand when the list is replayed.
  const bool ownCopies = wholePixels && PixelsOf(renderer) != nullptr;
  list.Begin(screen.windowWidth, screen.windowHeight, wholePixels, ownCopies);
  Painter painter(list, window);
  RenderContext ctx{engine_, renderer, painter, artCache, textCache};
  ctx.window = window;
  ctx.viewport = screen.viewport;
  ctx.canvasToPixels = UIRect::CanvasToScreen(screen);
  Camera* camera = Camera::main();
  if (camera) {
    // The camera's mapping is affine: read it off at three points.
    const Vec2 o = camera->WorldToScreenPoint({0, 0, 0});
    const Vec2 x = camera->WorldToScreenPoint({1, 0, 0}) - o;
    const Vec2 y = camera->WorldToScreenPoint({0, 1, 0}) - o;
    ctx.worldToPixels = {x.x, x.y, y.x, y.y, o.x, o.y};
  }

  if (waitForArt) {
    ctx.prefetch = true;
    if (camera) DrawLetterbox(ctx, *camera);
    DrawScene(ctx, camera != nullptr);
    artCache.WaitForRequests();
    ctx.prefetch = false;
    list.Begin(screen.windowWidth, screen.windowHeight, wholePixels, ownCopies);
  }

  painter.Clear(Color::Black());
  if (camera) DrawLetterbox(ctx, *camera);
  const Rect& v = screen.viewport;
  painter.FillRect(v, camera ? camera->backgroundColor : Color::Black());
  painter.SetClip(v);
  DrawScene(ctx, camera != nullptr);
  painter.ClearClip();
  stats_.drawCalls = painter.drawCalls();

  if (frame - lastTrimFrame_ >= kFramesPerSecond || frame < lastTrimFrame_) {
    lastTrimFrame_ = frame;
    artCache.Trim(kArtIdleFrames);
    textCache.Trim(kTextIdleFrames);
  }
  return ctx.artMissing;
}

void RenderSystem::DrawLetterbox(RenderContext& ctx, const Camera& camera) {
  const Screen& screen = engine_.screen();
  const Rect& v = screen.viewport;
  const float w = static_cast<float>(screen.windowWidth), h = static_cast<float>(screen.windowHeight);
  if (camera.letterboxArt.name().empty() || (v.w >= w - 0.5f && v.h >= h - 0.5f)) return;
  // A picture about this many pixels across, stretched over the window with linear filtering,
  // blurs the scenery without a blur pass.
  constexpr float kBlurTexels = 24.f;
  const float aspect = ctx.art.AspectRatio(camera.letterboxArt);
  const float texH = aspect > 0 ? kBlurTexels / aspect : kBlurTexels;
  if (ctx.prefetch) {
    ctx.art.Request(ctx.renderer, camera.letterboxArt, kBlurTexels, texH);
    return;
  }
  const ArtCache::Lookup art = ctx.art.Get(ctx.renderer, camera.letterboxArt, kBlurTexels, texH);
  if (!art.texture) return;
  // Cover the whole window, keeping the art's shape, centred on the view.
  const float scale = aspect > 0 ? std::max(w / aspect, h) : h;
  const float cw = scale * (aspect > 0 ? aspect : 1.f), ch = scale;
  const float cx = v.x + v.w / 2 - cw / 2, cy = v.y + v.h / 2 - ch / 2;
  const Quad q{{cx, cy}, {cx + cw, cy}, {cx, cy + ch}};
  // Leave out the outermost texels, whose edge would smear a hard line across the bars.
  const SDL_Rect src{1, 1, std::max(1, art.size.width - 2), std::max(1, art.size.height - 2)};
  // One copy clipped to each bar, not one under the view: a change inside the view then never
  // touches the bars, so a partial redraw stays partial.
  const bool sideBars = v.w < w - 0.5f;
  const Rect bars[2] = {sideBars ? Rect{0, 0, v.x, h} : Rect{0, 0, w, v.y},
                        sideBars ? Rect{v.x + v.w, 0, w - v.x - v.w, h} : Rect{0, v.y + v.h, w, h - v.y - v.h}};
  for (const Rect& bar : bars) {
    if (bar.w <= 0 || bar.h <= 0) continue;
    ctx.painter.SetClip(bar);
    ctx.painter.DrawTexture(art.texture, src, q, camera.letterboxTint);
  }
  ctx.painter.ClearClip();
}

const std::vector<WorldRenderer*>& RenderSystem::ActiveWorldRenderers() {
  // What a search of the tree would list (components not on their way out, on objects whose
  // whole line of parents is active), read off the renderers alive instead of a walk over
  // every object and component. Their order does not matter: the draw order sorts them fully.
  if (worldRenderersAt_ != engine_.treeVersion()) {
    worldRenderers_.clear();
    for (WorldRenderer* r : WorldRenderer::Live()) {
      const GameObject* o = r->gameObject();
      if (o && &o->engine() == &engine_ && !r->isDestroying() && o->activeInHierarchy()) worldRenderers_.push_back(r);
    }
    worldRenderersAt_ = engine_.treeVersion();
  }
  return worldRenderers_;
}

void RenderSystem::DrawScene(RenderContext& ctx, bool hasCamera) {
  if (hasCamera) {
    struct Keyed {
      WorldRenderer* renderer;
      float z;
    };
    std::vector<Keyed> order;
    for (WorldRenderer* r : ActiveWorldRenderers())
      if (r->enabled()) order.push_back({r, r->gameObject()->worldZ()});
    std::sort(order.begin(), order.end(), [](const Keyed& a, const Keyed& b) {
      return std::make_tuple(a.renderer->sortingLayer, a.renderer->sortingOrder, -a.z, a.renderer->creationSerial()) <
             std::make_tuple(b.renderer->sortingLayer, b.renderer->sortingOrder, -b.z, b.renderer->creationSerial());
    });
    // Renderers cut at a line of the canvas (a play field's top edge under a HUD) draw with
    // the viewport's clip lowered to it; the clip changes only where that line does.
    const Rect& view = engine_.screen().viewport;
    float clipAt = -1;
    for (const Keyed& k : order) {
      const float top = k.renderer->clipTopUi;
      if (top != clipAt) {
        clipAt = top;
        Rect r = view;
        if (top >= 0) {
          // The canvas's y runs up from its bottom edge.
          const float edge = std::round(ctx.canvasToPixels.Apply({0, Screen::kReferenceHeight - top}).y);
          const float bottom = view.y + view.h;
          r.y = std::clamp(edge, view.y, bottom);
          r.h = bottom - r.y;
        }
        ctx.painter.SetClip(r);
      }
      k.renderer->Draw(ctx);
    }
    if (clipAt >= 0) ctx.painter.SetClip(view);
    stats_.worldRenderers = static_cast<int>(order.size());
  } else {
    stats_.worldRenderers = 0;
  }

  if (uiPartsAt_ != engine_.treeVersion()) {
    uiParts_.clear();
    uiPartsAt_ = engine_.treeVersion();
  }
  for (UICanvas* canvas : UICanvas::InDrawOrder(engine_)) {
    // A greyed (non-interactable) button greys everything drawn in its tree.
    struct Level {
      const GameObject* object;
      Color tint;
    };
    std::vector<Level> stack;
    canvas->Walk([&](GameObject& object, const UiFrame& frame) {
      while (!stack.empty() && !object.IsChildOf(stack.back().object)) stack.pop_back();
      Color tint = stack.empty() ? Color::White() : stack.back().tint;
      const UiParts& parts = PartsOf(object);
      const UIButton* b = parts.button;
      // One destroyed during this frame leaves the object at its destroy point.
      if (b && b->isDestroying()) b = object.GetComponent<UIButton>();
      if (b && b->enabled() && !b->interactable) tint = MultiplyColors(tint, b->disabledTint);
      stack.push_back({&object, tint});
      for (const UIGraphic* g : parts.graphics)
        if (g->enabled() && !g->gameObject()->isDestroying()) g->DrawUI(ctx, frame, tint);
      return true;
    });
  }
}

const RenderSystem::UiParts& RenderSystem::PartsOf(const GameObject& object) {
  auto [it, made] = uiParts_.try_emplace(&object);
  if (made) {
    it->second.button = object.GetComponent<UIButton>();
    for (const auto& c : object.components())
      if (const auto* g = dynamic_cast<const UIGraphic*>(c.get())) it->second.graphics.push_back(g);
  }
  return it->second;
}

bool RenderSystem::EnsureOffscreen(int width, int height) {
  if (width <= 0 || height <= 0) return false;
  if (offscreenSurface_ && (offscreenSurface_->w != width || offscreenSurface_->h != height)) {
    Forget(offscreen_);
    SDL_DestroyRenderer(offscreen_);
    SDL_FreeSurface(offscreenSurface_);
    offscreen_ = nullptr;
    offscreenSurface_ = nullptr;
  }
  if (!offscreenSurface_) {
    offscreenSurface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (offscreenSurface_) offscreen_ = SDL_CreateSoftwareRenderer(offscreenSurface_);
    if (!offscreen_) {
      Debug::LogError(std::string("Could not make the offscreen renderer: ") + SDL_GetError());
      if (offscreenSurface_) SDL_FreeSurface(offscreenSurface_);
      offscreenSurface_ = nullptr;
      return false;
    }
  }
  return true;
}

bool RenderSystem::PrepareOffscreen(int width, int height) {
  if (!EnsureOffscreen(width, height)) return true;  // nothing to wait for: the render fails
  const Screen saved = engine_.screen();
  engine_.screen().Resize(width, height, 1.f);
  art().SetPreferExact(true);
  DrawList list;
  Record(offscreen_, list, false, false);  // asks for every picture it draws
  art().SetPreferExact(false);
  engine_.screen() = saved;
  return !art().HasPendingRequests();
}

bool RenderSystem::RenderOffscreen(int width, int height, std::vector<uint32_t>& pixels) {
  if (!EnsureOffscreen(width, height)) return false;
  const Screen saved = engine_.screen();
  engine_.screen().Resize(width, height, 1.f);
  art().SetPreferExact(true);
  DrawList list;
  Record(offscreen_, list, true, false);
  list.Replay(offscreen_, nullptr, nullptr, offscreenSurface_);
  art().SetPreferExact(false);
  SDL_RenderFlush(offscreen_);
  engine_.screen() = saved;

  pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
  SDL_LockSurface(offscreenSurface_);
  for (int y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const unsigned char*>(offscreenSurface_->pixels) +
                                                        static_cast<ptrdiff_t>(y) * offscreenSurface_->pitch);
    uint32_t* out = &pixels[static_cast<size_t>(y) * static_cast<size_t>(width)];
    // The frame is opaque; blending rounds the cleared alpha a little below full.
    for (int x = 0; x < width; ++x) out[x] = row[x] | 0xff000000u;
  }
  SDL_UnlockSurface(offscreenSurface_);
  return true;
}

bool RenderSystem::SaveScreenshot(const std::string& pngPath, int width, int height) {
  std::vector<uint32_t> pixels;
  if (!RenderOffscreen(width, height, pixels)) return false;
#ifdef __EMSCRIPTEN__
  // No cairo in a page: SDL_image writes the PNG there.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), width, height, 32, width * 4,
                                                            SDL_PIXELFORMAT_ARGB8888);
  const bool saved = surface && IMG_SavePNG(surface, pngPath.c_str()) == 0;
  if (!saved) Debug::LogError("Could not write the screenshot " + pngPath + ": " + SDL_GetError());
  if (surface) SDL_FreeSurface(surface);
  return saved;
#else
  // Opaque pixels read the same premultiplied or not.
  cairo_surface_t* surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels.data()),
                                                                 CAIRO_FORMAT_ARGB32, width, height, width * 4);
  cairo_status_t status = cairo_surface_write_to_png(surface, pngPath.c_str());
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    Debug::LogError("Could not write the screenshot " + pngPath + ": " + cairo_status_to_string(status));
    return false;
  }
  return true;
#endif
}

}  // namespace engine
