// SPDX-License-Identifier: MIT
#pragma once
// The real window: SDL2 window and renderer, mouse as touch, Escape as the back key, F11 full
// screen, F3 the frame-rate read-out, the wheel and the arrow and page keys for scrolling,
// high-DPI aware, letterboxed. Game pads come through SDL's game-controller API and may be
// plugged in and pulled out at any time.
//
// The renderer: SDL's accelerated one (with vsync) on a real GPU; SDL's software renderer
// drawing straight into the window's surface when OpenGL turns out to run on the CPU (Mesa's
// llvmpipe, softpipe or swrast: slower than the software renderer for this game) or is missing.
// A short-lived child process asks OpenGL (so its driver's memory never joins the game's); the
// window is then made once, with OpenGL only for the GPU, and the choice is logged in one line.
// A frame equal to the last one is not presented; the software renderer updates only the
// changed rectangles.
// Losing focus suspends the game like a phone does: the loop stops stepping and sound is muted
// until the window has focus again.
#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/Backend.h"

struct SDL_Window;
struct SDL_Renderer;
struct _SDL_GameController;
struct SDL_Surface;
union SDL_Event;

namespace engine {

enum class RendererChoice { Auto, Software, Accelerated };

struct WindowOptions {
  int width = 540;
  int height = 960;
  bool fullscreen = false;
  const char* title = "Tovelin Bubble Shooter";
  bool placed = false;  // x and y are the window's last place; else it is centred
  int x = 0;
  int y = 0;
  RendererChoice renderer = RendererChoice::Auto;
};

// The GL renderer string names a rasteriser that runs on the CPU.
bool IsCpuRasteriser(const char* glRenderer);

class SdlBackend final : public Backend {
 public:
  explicit SdlBackend(WindowOptions options);
  ~SdlBackend() override;
  // False when no window could be made (the reason is logged).
  bool ok() const { return window_ != nullptr; }
  // No display answered: SDL found only a video driver that draws nowhere, and none was asked
  // for (SDL_VIDEODRIVER). No window is made then.
  bool noDisplay() const { return noDisplay_; }

  void Init(Engine& engine) override;
  void PollEvents(Engine& engine) override;
  void Present(Engine& engine) override;
  std::unique_ptr<AudioDevice> CreateAudioDevice() override;
  bool IsHeadless() const override { return false; }
  void SetFullscreen(bool fullscreen) override;
  bool fullscreen() const override { return fullscreen_; }

  // The window's place and size in screen coordinates when it was last a window (not full
  // screen), to be given back as WindowOptions at the next start.
  struct Placement {
    int x = 0, y = 0, width = 0, height = 0;
  };
  Placement windowPlacement() const { return placement_; }

  // The window has focus (the game runs); while false the loop should only poll events.
  bool focused() const { return focused_; }
  bool HasFocus() const override { return focused_; }
  // Handles events while suspended (no frame is stepped). Returns false on quit.
  bool PollWhileSuspended(Engine& engine);
  void ToggleFullscreen();
  // Takes the window off the screen (the run is ending).
  void Hide();
  // The SDL window itself (for tests that play the window manager), or null.
  SDL_Window* sdlWindow() const { return window_; }
  // What draws the window, once it is open.
  bool software() const { return software_; }
  // Window frames that showed something new since the start.
  long long framesPresented() const { return presented_; }
  // The window's icon, for the window list and task switchers: `argb` holds size x size
  // straight-alpha 0xAARRGGBB pixels. False (logged) when SDL refuses it.
  bool SetIcon(const std::vector<uint32_t>& argb, int size);

 private:
  bool OpenWindow(uint32_t flags);
  // Shrinks a window size larger than its display's usable area to fit, keeping its shape.
  void FitOnDisplay();
  void MakeRenderer(bool software, std::string why);
  bool MakeSoftwareRenderer();
  // Reads the window's size into the engine's screen; `resized`: the window has a new surface
  // (the software renderer is made again for it).
  void UpdateScreen(Engine& engine, bool resized);
  void NotePlacement();
  void HandlePadEvent(Engine& engine, const ::SDL_Event& event);
  void Show(Engine& engine);
  void HandleEvent(Engine& engine, const ::SDL_Event& event);
  WindowOptions options_;
  // The sound device opens on a worker while the window is made (probing sound hardware can
  // take a tenth of a second); CreateAudioDevice collects it.
  std::future<std::unique_ptr<AudioDevice>> audioOpening_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Surface* surface_ = nullptr;  // the window's surface, when the software renderer draws into it
  bool software_ = false;
  bool noDisplay_ = false;
  long long presented_ = 0;
  bool focused_ = true;
  bool fullscreen_ = false;
  bool restoring_ = false;  // back from full screen; the window has not yet reported its old size
  bool padsReady_ = false;
  Placement placement_;
  std::map<int, _SDL_GameController*> pads_;  // by joystick instance id
  float stickX_ = 0, stickY_ = 0;
};

}  // namespace engine
