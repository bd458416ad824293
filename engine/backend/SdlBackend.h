#pragma once
// The real window: SDL2 window and renderer (accelerated with vsync, software as a fallback),
// mouse as touch, Escape as the back key, F11 full screen, F3 the frame-rate read-out, the
// wheel and the arrow and page keys for scrolling, high-DPI aware, letterboxed. Game
// pads come through SDL's game-controller API and may be plugged in and pulled out at any time.
// Losing focus suspends the game like a phone does: the loop stops stepping and sound is muted
// until the window has focus again.
#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <vector>

#include "engine/backend/Backend.h"

struct SDL_Window;
struct SDL_Renderer;
struct _SDL_GameController;
union SDL_Event;

namespace engine {

struct WindowOptions {
  int width = 540;
  int height = 960;
  bool fullscreen = false;
  const char* title = "Tovelin Bubble Shooter";
  bool placed = false;  // x and y are the window's last place; else it is centred
  int x = 0;
  int y = 0;
};

class SdlBackend final : public Backend {
 public:
  explicit SdlBackend(WindowOptions options);
  ~SdlBackend() override;
  // False when no window could be made (the reason is logged).
  bool ok() const { return window_ != nullptr; }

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
  // The window's icon, for the window list and task switchers: `argb` holds size x size
  // straight-alpha 0xAARRGGBB pixels. False (logged) when SDL refuses it.
  bool SetIcon(const std::vector<uint32_t>& argb, int size);

 private:
  void UpdateScreen(Engine& engine);
  void NotePlacement();
  void HandlePadEvent(Engine& engine, const ::SDL_Event& event);
  void HandleEvent(Engine& engine, const ::SDL_Event& event);
  WindowOptions options_;
  // The sound device opens on a worker while the window is made (probing sound hardware can
  // take a tenth of a second); CreateAudioDevice collects it.
  std::future<std::unique_ptr<AudioDevice>> audioOpening_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool focused_ = true;
  bool fullscreen_ = false;
  bool padsReady_ = false;
  Placement placement_;
  std::map<int, _SDL_GameController*> pads_;  // by joystick instance id
  float stickX_ = 0, stickY_ = 0;
};

}  // namespace engine
