#include "engine/render/RenderSystem.h"

#include <SDL.h>
#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <tuple>

#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "engine/platform/Storage.h"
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

// Sizes not drawn for this long give their textures back.
constexpr long long kArtIdleFrames = 10 * kFramesPerSecond;
constexpr long long kTextIdleFrames = 3 * kFramesPerSecond;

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
    const std::string& data = Storage::DataDirectory();
    art_ = std::make_unique<ArtCache>(engine_.config().assetsDir, data.empty() ? std::string() : data + "/art-cache");
  }
  return *art_;
}

TextCache& RenderSystem::text() {
  if (!text_) text_ = std::make_unique<TextCache>();
  return *text_;
}

void RenderSystem::Forget(SDL_Renderer* renderer) {
  if (art_) art_->ReleaseRenderer(renderer);
  if (text_) text_->ReleaseRenderer(renderer);
}

void RenderSystem::SetRenderer(SDL_Renderer* renderer) {
  if (renderer == window_) return;
  if (window_) Forget(window_);
  window_ = renderer;
}

void RenderSystem::Render(SDL_Renderer* renderer) {
  if (!renderer) return;
  if (renderer != window_ && renderer != offscreen_) SetRenderer(renderer);
  Draw(renderer, false);
}

void RenderSystem::Draw(SDL_Renderer* renderer, bool waitForArt) {
  ArtCache& artCache = art();
  TextCache& textCache = text();
  const long long frame = engine_.frameCount();
  artCache.SetFrame(frame);
  textCache.SetFrame(frame);
  artCache.CollectFinished();

  const Screen& screen = engine_.screen();
  Painter painter(renderer);
  RenderContext ctx{engine_, renderer, painter, artCache, textCache};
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
    DrawScene(ctx, camera != nullptr);
    artCache.WaitForRequests();
    ctx.prefetch = false;
  }

  painter.Clear(Color::Black());
  const Rect& v = screen.viewport;
  painter.FillRect(v, camera ? camera->backgroundColor : Color::Black());
  painter.SetClip(v);
  DrawScene(ctx, camera != nullptr);
  SDL_RenderSetClipRect(renderer, nullptr);
  stats_.drawCalls = painter.drawCalls();

  if (frame - lastTrimFrame_ >= kFramesPerSecond || frame < lastTrimFrame_) {
    lastTrimFrame_ = frame;
    artCache.Trim(kArtIdleFrames);
    textCache.Trim(kTextIdleFrames);
  }
}

void RenderSystem::DrawScene(RenderContext& ctx, bool hasCamera) {
  if (hasCamera) {
    std::vector<WorldRenderer*> renderers = engine_.FindObjectsOfType<WorldRenderer>();
    std::erase_if(renderers, [](const WorldRenderer* r) { return !r->enabled(); });
    struct Keyed {
      WorldRenderer* renderer;
      float z;
    };
    std::vector<Keyed> order;
    order.reserve(renderers.size());
    for (WorldRenderer* r : renderers) order.push_back({r, r->gameObject()->position().z});
    std::sort(order.begin(), order.end(), [](const Keyed& a, const Keyed& b) {
      return std::make_tuple(a.renderer->sortingLayer, a.renderer->sortingOrder, -a.z, a.renderer->creationSerial()) <
             std::make_tuple(b.renderer->sortingLayer, b.renderer->sortingOrder, -b.z, b.renderer->creationSerial());
    });
    for (const Keyed& k : order) k.renderer->Draw(ctx);
    stats_.worldRenderers = static_cast<int>(order.size());
  } else {
    stats_.worldRenderers = 0;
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
      if (const UIButton* b = object.GetComponent<UIButton>(); b && b->enabled() && !b->interactable)
        tint = MultiplyColors(tint, b->disabledTint);
      stack.push_back({&object, tint});
      for (const auto& c : object.components())
        if (const auto* g = dynamic_cast<const UIGraphic*>(c.get()); g && g->enabled() && !g->gameObject()->isDestroying())
          g->DrawUI(ctx, frame, tint);
      return true;
    });
  }
}

bool RenderSystem::RenderOffscreen(int width, int height, std::vector<uint32_t>& pixels) {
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

  const Screen saved = engine_.screen();
  engine_.screen().Resize(width, height, 1.f);
  art().SetPreferExact(true);
  Draw(offscreen_, true);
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
}

}  // namespace engine
