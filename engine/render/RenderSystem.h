#pragma once
// Draws a frame: the main camera's view of world sprites and world text, then the UI layer,
// letterboxed into the screen's viewport. Works on any SDL_Renderer (window or software).
//
// Order: the whole target is cleared to black (or shows the camera's blurred letterbox art
// beyond the view) and the viewport to the camera's background;
// world renderers (enabled, on active objects) by sortingLayer, sortingOrder, z descending and
// creation order; then every canvas's tree (UICanvas). Drawing is clipped to the viewport.
// Art not rasterised yet is skipped on the window (it appears a frame or two later), while
// offscreen renders wait for everything they draw.
//
// Main thread only. The SDL backend calls SetRenderer when its renderer is made, Render once
// per frame before presenting, and SetRenderer(nullptr) before destroying the renderer.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

class Engine;
class ArtCache;
class Camera;
class TextCache;
struct RenderContext;

class RenderSystem {
 public:
  explicit RenderSystem(Engine& engine);
  ~RenderSystem();
  RenderSystem(const RenderSystem&) = delete;
  RenderSystem& operator=(const RenderSystem&) = delete;

  // Textures belong to a renderer: call when the renderer is made or replaced, and with
  // nullptr before it is destroyed (its textures are released then).
  void SetRenderer(SDL_Renderer* renderer);
  // Draws the current state into `renderer`'s target (sized as engine.screen()); the caller
  // presents.
  void Render(SDL_Renderer* renderer);
  // Software render of the current state, `width` x `height` pixels, into 0xAARRGGBB pixels
  // (row-major, top row first; opaque). engine.screen() is set to that size for the render and
  // restored after. Waits for the art it needs. False when the renderer cannot be made.
  bool RenderOffscreen(int width, int height, std::vector<uint32_t>& pixels);
  // RenderOffscreen written to a PNG file; false (logged) when it cannot be written.
  bool SaveScreenshot(const std::string& pngPath, int width, int height);

  // The sprite art cache (made on first use; its disk cache lives in the data directory
  // current at that moment, under art-cache/).
  ArtCache& art();
  TextCache& text();

  struct FrameStats {
    int worldRenderers = 0;  // drawn world renderers (before culling)
    int drawCalls = 0;
  };
  const FrameStats& lastFrame() const { return stats_; }

 private:
  void Draw(SDL_Renderer* renderer, bool waitForArt);
  void DrawScene(RenderContext& ctx, bool hasCamera);
  // The camera's letterbox art behind the view, when the window is wider or taller than it.
  void DrawLetterbox(RenderContext& ctx, const Camera& camera);
  void Forget(SDL_Renderer* renderer);

  Engine& engine_;
  std::unique_ptr<ArtCache> art_;
  std::unique_ptr<TextCache> text_;
  SDL_Renderer* window_ = nullptr;
  SDL_Surface* offscreenSurface_ = nullptr;
  SDL_Renderer* offscreen_ = nullptr;
  long long lastTrimFrame_ = 0;
  FrameStats stats_;
};

}  // namespace engine
