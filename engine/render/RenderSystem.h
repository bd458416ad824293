// SPDX-License-Identifier: MIT
#pragma once
// Draws a frame: the main camera's view of world sprites and world text, then the UI layer,
// letterboxed into the screen's viewport. Works on any SDL_Renderer (window or software).
//
// Order: the whole target is cleared to black (or shows the camera's blurred letterbox art
// beyond the view) and the viewport to the camera's background;
// world renderers (enabled, on active objects) by sortingLayer, sortingOrder, z descending and
// creation order; then every canvas's tree (UICanvas). Drawing is clipped to the viewport.
// On the window, a newly loaded screen is first shown when all its art is ready (for at most
// three seconds the last picture stays instead); after that, art not rasterised yet is skipped
// (it appears a frame or two later), and once the new screen is shown the textures only the
// screens before it drew are released. The window makes the textures of new art a few a frame
// (ArtCache::SetTextureBudget), never all of a screen's at once. Flat-colour art is filled as
// rectangles on the window.
// Offscreen renders wait for everything they draw and draw every picture from its texture.
//
// A frame is first recorded as a DrawList, then replayed. On the window, a frame that draws
// what the last one drew is not replayed at all, and a target that keeps its pixels between
// frames (the software renderer's window surface) is redrawn only where the frame changed.
//
// Main thread only. The SDL backend calls SetRenderer when its renderer is made, Render once
// per frame before presenting, and SetRenderer(nullptr) before destroying the renderer.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/ReplayCache.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

class Engine;
class ArtCache;
class GameObject;
class UIButton;
class UIGraphic;
class Camera;
class TextCache;
class WorldRenderer;
struct RenderContext;

class RenderSystem {
 public:
  explicit RenderSystem(Engine& engine);
  ~RenderSystem();
  RenderSystem(const RenderSystem&) = delete;
  RenderSystem& operator=(const RenderSystem&) = delete;

  // Textures belong to a renderer: call when the renderer is made or replaced, and with
  // nullptr before it is destroyed (its textures are released then). `pixels`: the surface a
  // software renderer draws into (turned copies are then drawn by our own code, straight in).
  void SetRenderer(SDL_Renderer* renderer, SDL_Surface* pixels = nullptr);
  // How a window frame reaches its target.
  enum class Redraw {
    Whole,    // any change redraws the whole target (its pixels are not kept between frames)
    Changed,  // the target keeps the last frame drawn into it: only the changed parts are drawn
  };
  // Draws the current state into `renderer`'s target (sized as engine.screen()) and says what
  // was drawn: nothing when the frame equals the last one drawn into this renderer, else the
  // whole target or (Redraw::Changed) the listed rectangles. The caller presents that.
  const FrameDamage& Render(SDL_Renderer* renderer, Redraw redraw = Redraw::Whole);
  // The window lost its pixels (exposed, resized): the next Render draws everything.
  void InvalidateWindow() { lastDrawn_.Begin(0, 0); }
  // The frame last drawn by Render.
  const DrawList& lastDrawn() const { return lastDrawn_; }
  // Software render of the current state, `width` x `height` pixels, into 0xAARRGGBB pixels
  // (row-major, top row first; opaque). engine.screen() is set to that size for the render and
  // restored after. Waits for the art it needs. False when the renderer cannot be made.
  bool RenderOffscreen(int width, int height, std::vector<uint32_t>& pixels);
  // Asks for the art RenderOffscreen at this size will draw, without waiting for it; true once
  // all of it is in (call again until then). For a caller that must not block (a web page,
  // whose art is made by the browser between calls).
  bool PrepareOffscreen(int width, int height);
  // RenderOffscreen written to a PNG file; false (logged) when it cannot be written.
  bool SaveScreenshot(const std::string& pngPath, int width, int height);

  // The sprite art cache (made on first use; its disk cache lives in the cache directory
  // current at that moment, under art-cache/, and holds at most the engine setting
  // kArtCacheSetting in megabytes).
  ArtCache& art();
  static constexpr const char* kArtCacheSetting = "ArtCacheMegabytes";
  static constexpr int kArtCacheDefaultMegabytes = 32;
  TextCache& text();

  struct FrameStats {
    int worldRenderers = 0;  // drawn world renderers (before culling)
    int drawCalls = 0;
  };
  const FrameStats& lastFrame() const { return stats_; }
  // The window shows a whole frame: the last one shown had every picture it draws (some may
  // stand in at another size while the exact one is made, as in any zoom), none left out
  // waiting for its art. False before the first window frame.
  bool ShowsCompleteFrame() const { return shownComplete_; }

 private:
  // Records the frame into `list`; with `waitForArt`, first asks for every picture it needs
  // and waits for them. Returns how many pictures were not ready (window renders).
  int Record(SDL_Renderer* renderer, DrawList& list, bool waitForArt, bool window);
  void DrawScene(RenderContext& ctx, bool hasCamera);
  // The offscreen renderer at `width` x `height` (made or remade); false when it cannot be made.
  bool EnsureOffscreen(int width, int height);
  // The camera's letterbox art behind the view, when the window is wider or taller than it.
  void DrawLetterbox(RenderContext& ctx, const Camera& camera);
  void Forget(SDL_Renderer* renderer);
  // The surface `renderer` draws into, when it is the window's software renderer or the
  // offscreen one (null otherwise).
  SDL_Surface* PixelsOf(SDL_Renderer* renderer) const;
  // The world renderers on active objects of this engine (enabled or not), kept until the
  // tree next changes.
  const std::vector<WorldRenderer*>& ActiveWorldRenderers();

  Engine& engine_;
  std::unique_ptr<ArtCache> art_;
  std::unique_ptr<TextCache> text_;
  SDL_Renderer* window_ = nullptr;
  SDL_Surface* windowPixels_ = nullptr;
  SDL_Surface* offscreenSurface_ = nullptr;
  SDL_Renderer* offscreen_ = nullptr;
  long long lastTrimFrame_ = 0;
  FrameStats stats_;
  DrawList drawing_, lastDrawn_;
  ReplayCache copies_;  // for the window renderer
  FrameDamage damage_;
  long long shownScene_ = -1, waitingScene_ = -1, waitingSince_ = 0;
  bool shownComplete_ = false;
  // What the UI walk draws on an object: its first button and its graphics in order, kept
  // until the tree next changes (a search of every component on every object each frame is
  // most of a still screen's walk).
  struct UiParts {
    const UIButton* button = nullptr;
    std::vector<const UIGraphic*> graphics;
  };
  const UiParts& PartsOf(const GameObject& object);
  std::unordered_map<const GameObject*, UiParts> uiParts_;
  uint64_t uiPartsAt_ = 0;  // tree version of uiParts_
  std::vector<WorldRenderer*> worldRenderers_;
  uint64_t worldRenderersAt_ = 0;  // tree version of worldRenderers_
};

}  // namespace engine
