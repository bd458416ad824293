#include "engine/backend/SdlBackend.h"

#include <SDL.h>

#include <string>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"

namespace engine {

SdlBackend::SdlBackend(WindowOptions options) : options_(options) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Debug::LogError(std::string("SDL could not start: ") + SDL_GetError());
    return;
  }
  audioOpening_ = std::async(std::launch::async, [] {
    std::unique_ptr<AudioDevice> device = MakeMixerAudioDevice();
    // Not a thread SDL made: its per-thread state (the error text of a failed open) would
    // outlive the thread unless freed here.
    SDL_TLSCleanup();
    return device;
  });
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // touches arrive as touches only
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(options_.title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options_.width,
                             options_.height, flags);
  if (!window_) {
    Debug::LogError(std::string("The game window could not be opened: ") + SDL_GetError());
    return;
  }
  fullscreen_ = options_.fullscreen;
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    Debug::LogError(std::string("No renderer for the game window: ") + SDL_GetError());
    SDL_DestroyWindow(window_);
    window_ = nullptr;
  }
}

SdlBackend::~SdlBackend() {
  if (audioOpening_.valid()) audioOpening_.wait();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlBackend::Init(Engine& engine) {
  if (!renderer_) return;
  engine.render().SetRenderer(renderer_);
  UpdateScreen(engine);
}

void SdlBackend::UpdateScreen(Engine& engine) {
  int ww = 0, wh = 0, dw = 0, dh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GetRendererOutputSize(renderer_, &dw, &dh);
  float scale = ww > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.f;
  engine.screen().Resize(dw, dh, scale);
}

bool SdlBackend::SetIcon(const std::vector<uint32_t>& argb, int size) {
  if (!window_ || size <= 0 || argb.size() != static_cast<size_t>(size) * static_cast<size_t>(size)) return false;
  // SDL copies the pixels into the window's icon property, so the surface may borrow them.
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(argb.data()), size, size, 32,
                                                         size * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!icon) {
    Debug::LogWarning(std::string("The window icon was refused: ") + SDL_GetError());
    return false;
  }
  SDL_SetWindowIcon(window_, icon);
  SDL_FreeSurface(icon);
  return true;
}

void SdlBackend::ToggleFullscreen() {
  fullscreen_ = !fullscreen_;
  SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void SdlBackend::HandleEvent(Engine& engine, const SDL_Event& ev) {
  Input& in = engine.input();
  const float s = engine.screen().pixelScale;
  switch (ev.type) {
    case SDL_QUIT:
      engine.RequestQuit();
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (ev.button.button == SDL_BUTTON_LEFT && ev.button.which != SDL_TOUCH_MOUSEID)
        in.QueuePointerDown({ev.button.x * s, ev.button.y * s});
      break;
    case SDL_MOUSEBUTTONUP:
      if (ev.button.button == SDL_BUTTON_LEFT && ev.button.which != SDL_TOUCH_MOUSEID)
        in.QueuePointerUp({ev.button.x * s, ev.button.y * s});
      break;
    case SDL_MOUSEMOTION:
      if (ev.motion.which != SDL_TOUCH_MOUSEID) in.QueuePointerMove({ev.motion.x * s, ev.motion.y * s});
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const Screen& scr = engine.screen();
      Vec2 px{ev.tfinger.x * static_cast<float>(scr.windowWidth), ev.tfinger.y * static_cast<float>(scr.windowHeight)};
      TouchPhase phase = ev.type == SDL_FINGERDOWN ? TouchPhase::Began
                         : ev.type == SDL_FINGERUP ? TouchPhase::Ended
                                                   : TouchPhase::Moved;
      in.QueueTouch(static_cast<int>(ev.tfinger.fingerId), phase, px);
      break;
    }
    case SDL_MOUSEWHEEL: {
      const float notches = static_cast<float>(ev.wheel.y);
      in.QueueWheel(ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -notches : notches);
      break;
    }
    case SDL_KEYDOWN:
      // Held scroll keys repeat, as they do in any list; the others act once per press.
      switch (ev.key.keysym.sym) {
        case SDLK_UP: in.QueueKey(Key::Up); break;
        case SDLK_DOWN: in.QueueKey(Key::Down); break;
        case SDLK_PAGEUP: in.QueueKey(Key::PageUp); break;
        case SDLK_PAGEDOWN: in.QueueKey(Key::PageDown); break;
        default: break;
      }
      if (ev.key.repeat) break;
      if (ev.key.keysym.sym == SDLK_ESCAPE || ev.key.keysym.sym == SDLK_AC_BACK) in.QueueKey(Key::Back);
      if (ev.key.keysym.sym == SDLK_F11) ToggleFullscreen();
      if (ev.key.keysym.sym == SDLK_F3) in.QueueKey(Key::F3);
      break;
    case SDL_WINDOWEVENT:
      if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || ev.window.event == SDL_WINDOWEVENT_RESIZED) {
        UpdateScreen(engine);
      } else if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST || ev.window.event == SDL_WINDOWEVENT_MINIMIZED) {
        engine.audio().SetSuspended(true);
        focused_ = false;
      } else if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || ev.window.event == SDL_WINDOWEVENT_RESTORED) {
        engine.audio().SetSuspended(false);
        focused_ = true;
      }
      break;
    default:
      break;
  }
}

void SdlBackend::PollEvents(Engine& engine) {
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) HandleEvent(engine, ev);
}

bool SdlBackend::PollWhileSuspended(Engine& engine) {
  SDL_Event ev;
  if (SDL_WaitEventTimeout(&ev, 100)) {
    HandleEvent(engine, ev);
    while (SDL_PollEvent(&ev)) HandleEvent(engine, ev);
  }
  // Keep the picture up (expose events) without advancing the game.
  if (renderer_) {
    engine.render().Render(renderer_);
    SDL_RenderPresent(renderer_);
  }
  return !engine.quitRequested();
}

void SdlBackend::Present(Engine& engine) {
  if (!renderer_) return;
  engine.render().Render(renderer_);
  SDL_RenderPresent(renderer_);
}

std::unique_ptr<AudioDevice> SdlBackend::CreateAudioDevice() {
  std::unique_ptr<AudioDevice> dev = audioOpening_.valid() ? audioOpening_.get() : MakeMixerAudioDevice();
  if (dev) return dev;
  Debug::Log("No sound device: playing silently");
  return MakeRecordingAudioDevice();
}

}  // namespace engine
