// SPDX-License-Identifier: MIT
#include "engine/backend/SdlBackend.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#else
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/LateAudioDevice.h"
#include "engine/backend/DisplayHold.h"
#include "engine/backend/WindowPlace.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/platform/WebPage.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"

namespace engine {
namespace {

// The keys the game reads, by SDL key code; others are not passed on.
bool KeyOf(SDL_Keycode sym, Key& key) {
  // key is left untouched when the result is false, so the caller's uninitialised variable may be
  // read only after true. PadButtonOf keeps the same rule.
  switch (sym) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: key = Key::Back; return true;
    case SDLK_LEFT: key = Key::Left; return true;
    case SDLK_RIGHT: key = Key::Right; return true;
    case SDLK_UP: key = Key::Up; return true;
    case SDLK_DOWN: key = Key::Down; return true;
    case SDLK_PAGEUP: key = Key::PageUp; return true;
    case SDLK_PAGEDOWN: key = Key::PageDown; return true;
    case SDLK_a: key = Key::A; return true;
    case SDLK_d: key = Key::D; return true;
    case SDLK_s: key = Key::S; return true;
    case SDLK_w: key = Key::W; return true;
    case SDLK_SPACE: key = Key::Space; return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: key = Key::Enter; return true;
    case SDLK_TAB: key = Key::Tab; return true;
    case SDLK_p: key = Key::P; return true;
    case SDLK_m: key = Key::M; return true;
    case SDLK_F3: key = Key::F3; return true;
    case SDLK_F11: key = Key::F11; return true;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: key = Key::Shift; return true;
    default: return false;
  }
}

bool PadButtonOf(Uint8 sdlButton, PadButton& button) {
  switch (sdlButton) {
    case SDL_CONTROLLER_BUTTON_A: button = PadButton::A; return true;
    case SDL_CONTROLLER_BUTTON_B: button = PadButton::B; return true;
    case SDL_CONTROLLER_BUTTON_X: button = PadButton::X; return true;
    case SDL_CONTROLLER_BUTTON_Y: button = PadButton::Y; return true;
    case SDL_CONTROLLER_BUTTON_START: button = PadButton::Start; return true;
    case SDL_CONTROLLER_BUTTON_BACK: button = PadButton::Select; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: button = PadButton::DpadUp; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: button = PadButton::DpadDown; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: button = PadButton::DpadLeft; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: button = PadButton::DpadRight; return true;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: button = PadButton::LeftShoulder; return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: button = PadButton::RightShoulder; return true;
    default: return false;
  }
}

}  // namespace

namespace {

#ifndef __EMSCRIPTEN__
using GetStringFn = const unsigned char* (*)(unsigned int);
constexpr unsigned int kGlRenderer = 0x1F01;  // GL_RENDERER

// The renderer string of the OpenGL that would draw `window`, or empty when there is none.
std::string GlRendererOf(SDL_Window* window) {
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) return {};
  // The driver owns the text, so it is copied here before the context is deleted. Looking
  // glGetString up through SDL avoids linking against an OpenGL library.
  std::string name;
  if (auto getString = reinterpret_cast<GetStringFn>(SDL_GL_GetProcAddress("glGetString")))
    if (const unsigned char* text = getString(kGlRenderer)) name = reinterpret_cast<const char*>(text);
  SDL_GL_DeleteContext(context);
  return name;
}

// Which OpenGL would draw a window, asked of a short-lived child process: loading the GL
// driver costs tens of megabytes that a game drawing in software should not carry. Runs before
// this process starts SDL's video, so the child opens a display connection of its own. Empty
// when there is no OpenGL (or the child does not answer within a few seconds).
std::string ProbeGlRenderer() {
  int fds[2];
  if (::pipe(fds) != 0) return {};
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return {};
  }
  if (child == 0) {
    ::close(fds[0]);
    std::string name;
    if (SDL_Init(SDL_INIT_VIDEO) == 0)
      if (SDL_Window* w = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL))
        name = GlRendererOf(w);
    ssize_t written = ::write(fds[1], name.data(), name.size());
    ::_exit(written == static_cast<ssize_t>(name.size()) ? 0 : 1);
  }
  ::close(fds[1]);
  std::string name;
  char buffer[256];
  for (;;) {
    pollfd p{fds[0], POLLIN, 0};
    if (::poll(&p, 1, 3000) <= 0) {
      ::kill(child, SIGKILL);
      name.clear();
      break;
    }
    const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
    if (n <= 0) break;
    name.append(buffer, static_cast<size_t>(n));
  }
  ::close(fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return name;
}
#endif

}  // namespace

// Looks for the name anywhere in the text and in any case, since drivers add details around it:
// "llvmpipe (LLVM, 256 bits)" counts. A null pointer is not taken for a CPU driver.
bool IsCpuRasteriser(const char* glRenderer) {
  if (!glRenderer) return false;
  std::string lower(glRenderer);
  // std::tolower is undefined for negative values other than EOF, hence the step through unsigned
  // char.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const char* cpu : {"llvmpipe", "softpipe", "swrast", "software rasterizer"})
    if (lower.find(cpu) != std::string::npos) return true;
  return false;
}

// SDL's drivers that draw nowhere, which it falls back to when no display answers.
bool DrawsNowhere(const char* driver) {
  return !driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
}

SdlBackend::SdlBackend(WindowOptions options) : options_(options) {
  // Held until SDL has its own connection: the check below must not be the display's last
  // client, or the server resets under the game (see DisplayHold.h). A page has no display
  // server.
#ifndef __EMSCRIPTEN__
  DisplayHold hold;
#endif
  // Decided before the window is made, so that it is made once, with OpenGL only when the GPU
  // draws (SDL would otherwise make it again for the accelerated renderer).
  std::string why;
  bool software = true;
  if (options_.renderer == RendererChoice::Software) {
    why = "asked for on the command line";
  } else if (options_.renderer == RendererChoice::Accelerated) {
    software = false;
    why = "asked for on the command line";
  } else {
#ifdef __EMSCRIPTEN__
    // A page has no child process to ask; the software renderer draws every browser alike.
    const std::string gl;
#else
    const std::string gl = ProbeGlRenderer();
#endif
    if (gl.empty()) {
      why = "no OpenGL for a window";
    } else if (IsCpuRasteriser(gl.c_str())) {
      why = "OpenGL runs on the CPU (" + gl + ")";
    } else {
      software = false;
      why = "OpenGL runs on " + gl;
    }
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Debug::LogError(std::string("SDL could not start: ") + SDL_GetError());
    return;
  }
  // A game in a window that nobody can see would run on unseen for ever; such a driver is used
  // only when asked for by name.
  if (DrawsNowhere(SDL_GetCurrentVideoDriver()) && !SDL_getenv("SDL_VIDEODRIVER")) {
    Debug::LogError(std::string("No display to open the game window on (SDL's video driver: ") +
                    (SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "none") + ")");
    noDisplay_ = true;
    return;
  }
#ifndef __EMSCRIPTEN__
  audioOpening_ = std::async(std::launch::async, [] {
    std::unique_ptr<AudioDevice> device = MakeMixerAudioDevice();
    // Not a thread SDL made: its per-thread state (the error text of a failed open) would
    // outlive the thread unless freed here.
    SDL_TLSCleanup();
    return device;
  });
#endif
  // In a page the audio device opens on the main thread (CreateAudioDevice): the browser's
  // audio context is reachable from there only.
#ifdef __EMSCRIPTEN__
  // A hidden page gets no frames, so the game cannot notice it is hidden: the browser's own
  // event silences it at once, and brings the sound back with the page.
  emscripten_set_visibilitychange_callback(
      nullptr, true, [](int, const EmscriptenVisibilityChangeEvent* e, void*) -> EM_BOOL {
        if (Engine* engine = Engine::Current()) engine->audio().SetSuspended(e->hidden != 0);
        return false;
      });
#endif
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // touches arrive as touches only
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
  if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // Pads are welcome but not needed: a machine without the subsystem plays by keys and mouse.
  padsReady_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!padsReady_) Debug::Log(std::string("No game pad support: ") + SDL_GetError());
  if (options_.placed) {
    // A place remembered on a display that has gone since, or one that leaves too little of
    // the window on any display, would hide the window: it opens centred instead.
    std::vector<PlaceRect> displays;
    SDL_Rect b;
    for (int d = 0; d < SDL_GetNumVideoDisplays(); ++d)
      if (SDL_GetDisplayBounds(d, &b) == 0) displays.push_back({b.x, b.y, b.w, b.h});
    options_.placed = PlaceShowsWindow({options_.x, options_.y, options_.width, options_.height}, displays);
  }
  FitOnDisplay();
  placement_ = {options_.placed ? options_.x : static_cast<int>(SDL_WINDOWPOS_CENTERED),
                options_.placed ? options_.y : static_cast<int>(SDL_WINDOWPOS_CENTERED), options_.width,
                options_.height};
  if (!software && !OpenWindow(flags | SDL_WINDOW_OPENGL)) {
    why += std::string(", but no OpenGL window opened: ") + SDL_GetError();
    software = true;
  }
  if (software && !OpenWindow(flags)) {
    Debug::LogError(std::string("The game window could not be opened: ") + SDL_GetError());
    return;
  }
  fullscreen_ = options_.fullscreen;
  MakeRenderer(software, why);
  if (!fullscreen_) NotePlacement();
  if (!renderer_) {
    Debug::LogError(std::string("No renderer for the game window: ") + SDL_GetError());
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    return;
  }
  SDL_ShowWindow(window_);
}

void SdlBackend::FitOnDisplay() {
  // The display the window will open on: the one under its remembered place, else the first.
  int display = 0;
  SDL_Rect b;
  const SDL_Point at{options_.x, options_.y};
  for (int d = 0; options_.placed && d < SDL_GetNumVideoDisplays(); ++d)
    if (SDL_GetDisplayBounds(d, &b) == 0 && SDL_PointInRect(&at, &b)) display = d;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(display, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
  if (options_.width <= usable.w && options_.height <= usable.h) return;
  // Shrunk to fit, in its own shape.
  const double k = std::min(static_cast<double>(usable.w) / options_.width, static_cast<double>(usable.h) / options_.height);
  options_.width = std::max(1, static_cast<int>(options_.width * k));
  options_.height = std::max(1, static_cast<int>(options_.height * k));
  Debug::Log("The window is made " + std::to_string(options_.width) + "x" + std::to_string(options_.height) +
             " to fit on the display");
}

bool SdlBackend::OpenWindow(uint32_t flags) {
  window_ = SDL_CreateWindow(options_.title, placement_.x, placement_.y, options_.width, options_.height, flags);
  return window_ != nullptr;
}

// Falls back from the accelerated renderer to the software one, and leaves renderer_ null if that
// fails too. The caller reports that case, so nothing is logged here.
void SdlBackend::MakeRenderer(bool software, std::string why) {
  if (!software) {
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) {
      why += std::string(", but the accelerated renderer failed: ") + SDL_GetError();
      software = true;
    }
  }
  if (software) {
    // The window's own pixels, written directly: no copy through a texture on the way out.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // From here on UpdateScreen checks the window's surface at every size change.
    software_ = true;
    if (!MakeSoftwareRenderer()) return;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer_, &info);
  Debug::Log(std::string("Renderer: ") + (software ? "software" : "accelerated") + " (" +
             (info.name ? info.name : "?") + "): " + why);
}

bool SdlBackend::MakeSoftwareRenderer() {
  // The surface belongs to the window and SDL frees it, so it is never freed here. This runs again
  // after a resize, when the earlier pointer is no longer good.
  surface_ = SDL_GetWindowSurface(window_);
  if (!surface_) {
    // A video driver without windows of its own pixels (Wayland, for one) copies a texture.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "1");
    surface_ = SDL_GetWindowSurface(window_);
  }
  renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
  return renderer_ != nullptr;
}

SdlBackend::~SdlBackend() {
  // The audio thread may still be inside SDL, so it finishes before anything is torn down. After
  // CreateAudioDevice has taken the result the future is no longer valid, and there is nothing to
  // wait for.
  if (audioOpening_.valid()) audioOpening_.wait();
  // The renderer draws into the window, so it goes first; pads likewise close before their
  // subsystem stops.
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
  if (padsReady_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlBackend::NotePlacement() {
  if (!window_ || fullscreen_ || restoring_) return;
  // Only a window the player sized: full screen and maximised sizes are the screen's, and the
  // events of a switch back from full screen may still carry the full-screen size.
  if (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED)) return;
  SDL_GetWindowPosition(window_, &placement_.x, &placement_.y);
  SDL_GetWindowSize(window_, &placement_.width, &placement_.height);
}

void SdlBackend::SetFullscreen(bool fullscreen) {
  if (fullscreen == fullscreen_) return;
  if (!fullscreen_) NotePlacement();
  fullscreen_ = fullscreen;
#ifdef __EMSCRIPTEN__
  // The page owns full screen (the Fullscreen API); SDL's own would fight it over the canvas.
  page::RequestFullscreen(fullscreen_);
#else
  if (window_) {
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    // Back to the window as it was: without a window manager to do it (a kiosk, a bare X
    // session) the window would keep the screen's size.
    // Until the window reports that size, its events may still carry the screen's: none of
    // them is taken for the player's choice.
    if (!fullscreen_ && placement_.width > 0 && placement_.height > 0) {
      restoring_ = true;
      SDL_SetWindowSize(window_, placement_.width, placement_.height);
      SDL_SetWindowPosition(window_, placement_.x, placement_.y);
    }
  }
#endif
  if (fullscreenChanged) fullscreenChanged(fullscreen_);
}

void SdlBackend::Init(Engine& engine) {
  if (!renderer_) return;
  engine.render().SetRenderer(renderer_, surface_);
  UpdateScreen(engine, false);
}

void SdlBackend::UpdateScreen(Engine& engine, bool resized) {
  if (software_ && resized) {
    // A resized window has a new surface: the renderer drawing into the old one goes, and its
    // textures with it. Always: the new surface may well sit at the old one's address (SDL
    // frees the old one just before it makes the new), so no pointer can tell.
    engine.render().SetRenderer(nullptr);
    SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    if (!MakeSoftwareRenderer()) {
      Debug::LogError(std::string("The resized window has no renderer: ") + SDL_GetError());
      return;
    }
    engine.render().SetRenderer(renderer_, surface_);
  }
  int ww = 0, wh = 0, dw = 0, dh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GetRendererOutputSize(renderer_, &dw, &dh);
  float scale = ww > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.f;
  engine.screen().Resize(dw, dh, scale);
  engine.render().InvalidateWindow();
}

void SdlBackend::Show(Engine& engine) {
  if (!renderer_) return;
  RenderSystem& render = engine.render();
  const FrameDamage& damage =
      render.Render(renderer_, surface_ ? RenderSystem::Redraw::Changed : RenderSystem::Redraw::Whole);
  if (damage.nothing) return;
  ++presented_;
  if (!surface_) {
    SDL_RenderPresent(renderer_);
    return;
  }
  SDL_RenderFlush(renderer_);
  // In a page only the changed rectangles go to the canvas (SDL's own copy takes the whole
  // frame, every frame). Its surface there is red first in memory, as the canvas wants.
  if constexpr (page::kInPage) {
    static_assert(sizeof(SDL_Rect) == 4 * sizeof(int), "rectangles go to the page as x, y, w, h");
    const Uint32 format = surface_->format->format;
    if (!damage.whole && damage.rects.empty()) return;
    if ((format == SDL_PIXELFORMAT_ABGR8888 || format == SDL_PIXELFORMAT_XBGR8888) &&
        page::ShowFrame(surface_->pixels, surface_->w, surface_->h, surface_->pitch,
                        damage.whole ? nullptr : reinterpret_cast<const int*>(damage.rects.data()),
                        damage.whole ? 0 : static_cast<int>(damage.rects.size())))
      return;
  }
  if (damage.whole) {
    SDL_UpdateWindowSurface(window_);
  } else {
    SDL_UpdateWindowSurfaceRects(window_, damage.rects.data(), static_cast<int>(damage.rects.size()));
  }
}

void SdlBackend::Hide() {
  if (window_) SDL_HideWindow(window_);
}

bool SdlBackend::SetIcon(const std::vector<uint32_t>& argb, int size) {
  // SDL will read size rows of size * 4 bytes, so the vector must match exactly: 1024 pixels for a
  // size of 32. Converting before multiplying keeps the product from overflowing an int.
  if (!window_ || size <= 0 || argb.size() != static_cast<size_t>(size) * static_cast<size_t>(size)) return false;
  // SDL copies the pixels into the window's icon property, so the surface may borrow them.
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(argb.data()), size, size, 32, size * 4,
                                                         SDL_PIXELFORMAT_ARGB8888);
  if (!icon) {
    Debug::LogWarning(std::string("The window icon was refused: ") + SDL_GetError());
    return false;
  }
  SDL_SetWindowIcon(window_, icon);
  SDL_FreeSurface(icon);
  return true;
}

void SdlBackend::ToggleFullscreen() { SetFullscreen(!fullscreen_); }

void SdlBackend::HandlePadEvent(Engine& engine, const SDL_Event& ev) {
  Input& in = engine.input();
  switch (ev.type) {
    case SDL_CONTROLLERDEVICEADDED:
      // `which` is the device index here; the pad is known by its instance id afterwards.
      if (SDL_GameController* pad = SDL_GameControllerOpen(ev.cdevice.which)) {
        const int id = static_cast<int>(SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)));
        // emplace refuses an id that is already present. SDL counts the opens of a pad, so closing
        // the second one leaves the first usable.
        if (pads_.emplace(id, pad).second) {
          in.QueuePadAdded();
          Debug::Log(std::string("Game pad connected: ") +
                     (SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "?"));
        } else {
          SDL_GameControllerClose(pad);  // already open (SDL reports the pads it starts with)
        }
      }
      break;
    case SDL_CONTROLLERDEVICEREMOVED: {
      // Here `which` is the instance id, the key of pads_. A pad that was never opened is not
      // found and is passed over.
      auto it = pads_.find(static_cast<int>(ev.cdevice.which));
      if (it == pads_.end()) break;
      SDL_GameControllerClose(it->second);
      pads_.erase(it);
      // An axis event brings one axis and reuses the other from these fields, so a tilt left by
      // the lost pad would leak into the next one.
      stickX_ = stickY_ = 0;
      in.QueuePadRemoved();
      Debug::Log("Game pad disconnected");
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      PadButton button;
      if (PadButtonOf(ev.cbutton.button, button)) in.QueuePadButton(button, ev.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    }
    case SDL_CONTROLLERAXISMOTION: {
      // SDL's axis runs from -32768 to 32767, so its lowest value comes out just under -1 and is
      // clamped.
      const float v = std::max(-1.f, static_cast<float>(ev.caxis.value) / 32767.f);
      if (ev.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
        stickX_ = v;
      } else if (ev.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
        stickY_ = -v;  // SDL's y grows downwards
      } else {
        break;
      }
      in.QueuePadStick({stickX_, stickY_});
      break;
    }
    default: break;
  }
}

void SdlBackend::HandleEvent(Engine& engine, const SDL_Event& ev) {
  Input& in = engine.input();
  const float s = engine.screen().pixelScale;
  switch (ev.type) {
    case SDL_QUIT: engine.RequestQuit(); break;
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
    case SDL_KEYUP: {
      Key key;
      if (!KeyOf(ev.key.keysym.sym, key)) break;
      if (ev.key.repeat) {
        // Held scroll and move keys repeat, as they do in any list; the others act once.
        if (ev.type == SDL_KEYDOWN &&
            (key == Key::Up || key == Key::Down || key == Key::PageUp || key == Key::PageDown))
          in.QueueKeyRepeat(key);
        break;
      }
      if (ev.type == SDL_KEYDOWN) {
        in.QueueKeyDown(key);
        // In a page the page takes F11 itself, before the game sees it.
        if (key == Key::F11 && !page::kInPage) ToggleFullscreen();
      } else {
        in.QueueKeyUp(key);
      }
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION: HandlePadEvent(engine, ev); break;
    case SDL_WINDOWEVENT:
      // SDL follows every change of size (the player's or the program's) with SIZE_CHANGED, once.
      if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        UpdateScreen(engine, true);
        if (restoring_ && ev.window.data1 == placement_.width && ev.window.data2 == placement_.height)
          restoring_ = false;
        NotePlacement();
      } else if (ev.window.event == SDL_WINDOWEVENT_MOVED || ev.window.event == SDL_WINDOWEVENT_RESIZED) {
        NotePlacement();
      } else if (ev.window.event == SDL_WINDOWEVENT_EXPOSED) {
        engine.render().InvalidateWindow();
      } else if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST || ev.window.event == SDL_WINDOWEVENT_MINIMIZED) {
#ifndef __EMSCRIPTEN__
        // A page plays on while another window has focus (it has no pause for that); its sound
        // stops with the page hidden instead (see the constructor).
        engine.audio().SetSuspended(true);
        focused_ = false;
#endif
        // Keys let go while another window had focus never report their release here.
        for (int k = 0; k < static_cast<int>(Key::Count); ++k) in.QueueKeyUp(static_cast<Key>(k));
      } else if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || ev.window.event == SDL_WINDOWEVENT_RESTORED) {
        engine.audio().SetSuspended(false);
        focused_ = true;
      }
      break;
    default: break;
  }
}

void SdlBackend::PollEvents(Engine& engine) {
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) HandleEvent(engine, ev);
}

bool SdlBackend::PollWhileSuspended(Engine& engine) {
  SDL_Event ev;
  // Waits up to 100 ms for a first event, which keeps a suspended game from spinning, then drains
  // the rest without waiting.
  if (SDL_WaitEventTimeout(&ev, 100)) {
    HandleEvent(engine, ev);
    while (SDL_PollEvent(&ev)) HandleEvent(engine, ev);
  }
  // Keep the picture up (expose events) without advancing the game.
  Show(engine);
  return !engine.quitRequested();
}

void SdlBackend::Present(Engine& engine) { Show(engine); }

std::unique_ptr<AudioDevice> SdlBackend::CreateAudioDevice() {
  // The page makes the browser's audio context beside the first screen (the first one can
  // take a second to make): the device opens once it is there.
  if constexpr (page::kInPage)
    return std::make_unique<LateAudioDevice>(page::AudioReady, [] { return MakeMixerAudioDevice(); });
  std::unique_ptr<AudioDevice> dev = audioOpening_.valid() ? audioOpening_.get() : MakeMixerAudioDevice();
  if (dev) return dev;
  Debug::Log("No sound device: playing silently");
  return MakeRecordingAudioDevice();
}

}  // namespace engine
