// SPDX-License-Identifier: MIT
// The window's size as the player changes it: the software renderer's picture follows every
// new size, full screen and back gives the same window again, and only a size the player chose
// is kept for the next start, never one larger than the display.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "content/Scenes.h"
#include "tests/app/AppRun.h"
#include "engine/render/Screen.h"
#include "tests/engine/window_fixture.h"

namespace {

// Share of the window's pixels inside `r` that are not black.
double LitShare(SDL_Window* w, SDL_Rect r) {
  SDL_Surface* s = SDL_GetWindowSurface(w);
  if (!s || SDL_LockSurface(s) != 0) return 0;
  long lit = 0, all = 0;
  for (int y = r.y; y < r.y + r.h && y < s->h; y += 4)
    for (int x = r.x; x < r.x + r.w && x < s->w; x += 4) {
      const Uint32 p = static_cast<const Uint32*>(s->pixels)[y * s->pitch / 4 + x];
      Uint8 red, green, blue;
      SDL_GetRGB(p, s->format, &red, &green, &blue);
      lit += (red | green | blue) > 8;
      ++all;
    }
  SDL_UnlockSurface(s);
  return all ? static_cast<double>(lit) / static_cast<double>(all) : 0;
}

// Steps frames until the view in the window's present size is drawn (its art is rasterised on
// workers, and a screen waits for it), for at most a few seconds; the lit share at the end.
double StepUntilDrawn(engine::Engine& e, SDL_Window* w);

// The 9:16 view centred in a window of w x h.
SDL_Rect ViewIn(int w, int h) {
  const int vw = std::min(w, h * 9 / 16), vh = std::min(h, w * 16 / 9);
  return {(w - vw) / 2, (h - vh) / 2, vw, vh};
}


double StepUntilDrawn(engine::Engine& e, SDL_Window* w) {
  double lit = 0;
  for (int i = 0; i < 400; ++i) {
    e.Step();
    int ww = 0, wh = 0;
    SDL_GetWindowSize(w, &ww, &wh);
    lit = LitShare(w, ViewIn(ww, wh));
    if (i >= 2 && lit > 0.9) break;
    SDL_Delay(10);
  }
  return lit;
}

TEST_F(window, TheSoftwarePictureFollowsEveryNewSize) {
  engine::WindowOptions o;
  o.width = 360;
  o.height = 640;
  o.renderer = engine::RendererChoice::Software;
  if (!Open(o)) GTEST_SKIP() << "no window can be made here";
  content::RegisterScenes(*engine_);
  engine_->LoadSceneImmediately("HomeScene");
  SDL_Window* w = backend_->sdlWindow();
  ASSERT_GT(StepUntilDrawn(*engine_, w), 0.9);
  // Wider and taller than the first window, then back to it: each time the whole view is drawn.
  for (SDL_Point size : {SDL_Point{700, 900}, SDL_Point{900, 700}, SDL_Point{360, 640}, SDL_Point{1000, 760}}) {
    SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
    SDL_SetWindowSize(w, size.x, size.y);
    EXPECT_GT(StepUntilDrawn(*engine_, w), 0.9);
    EXPECT_EQ(engine_->screen().windowWidth, size.x);
    EXPECT_EQ(engine_->screen().windowHeight, size.y);
  }
}

TEST_F(window, FullScreenAndBackGiveTheSameWindowAndOnlyItsSizeIsKept) {
  engine::WindowOptions o;
  o.width = 360;
  o.height = 640;
  o.renderer = engine::RendererChoice::Software;
  if (!Open(o)) GTEST_SKIP() << "no window can be made here";
  content::RegisterScenes(*engine_);
  engine_->LoadSceneImmediately("HomeScene");
  SDL_Window* w = backend_->sdlWindow();
  SDL_SetWindowSize(w, 400, 700);  // the player's own size
  ASSERT_GT(StepUntilDrawn(*engine_, w), 0.9);
  SDL_Rect display;
  ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    backend_->ToggleFullscreen();
    EXPECT_GT(StepUntilDrawn(*engine_, w), 0.9) << "full screen shows a cut picture";
    EXPECT_TRUE(backend_->fullscreen());
    EXPECT_EQ(engine_->screen().windowWidth, display.w);
    backend_->ToggleFullscreen();
    EXPECT_GT(StepUntilDrawn(*engine_, w), 0.9);
    int ww = 0, wh = 0;
    SDL_GetWindowSize(w, &ww, &wh);
    EXPECT_EQ(ww, 400);
    EXPECT_EQ(wh, 700);
    EXPECT_EQ(engine_->screen().windowWidth, 400);
    EXPECT_EQ(backend_->windowPlacement().width, 400) << "the full-screen size was kept as the window's";
    EXPECT_EQ(backend_->windowPlacement().height, 700);
  }
}

TEST_F(window, ASizeLargerThanTheDisplayIsShrunkToFitInItsShape) {
  SDL_InitSubSystem(SDL_INIT_VIDEO);
  SDL_Rect usable;
  ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  engine::WindowOptions o;
  o.width = usable.w * 2;
  o.height = usable.w * 32 / 9;
  o.renderer = engine::RendererChoice::Software;
  if (!Open(o)) GTEST_SKIP() << "no window can be made here";
  int ww = 0, wh = 0;
  SDL_GetWindowSize(backend_->sdlWindow(), &ww, &wh);
  EXPECT_LE(ww, usable.w);
  EXPECT_LE(wh, usable.h);
  EXPECT_NEAR(static_cast<double>(wh) / ww, 16.0 / 9.0, 0.02);
  EXPECT_EQ(backend_->windowPlacement().width, ww);
}

}  // namespace

namespace {

// SDL's dummy driver makes a new surface at a new address on every resize; an X server's may
// come back at the old one, which is what broke the picture. The tests above, again in a window
// on a virtual X server.
TEST_F(window, TheSizeTestsHoldOnARealXServer) {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver && std::string(driver) == "x11") GTEST_SKIP() << "this is the run on the X server";
  const std::optional<std::string> xvfb = apptest::FindOnPath("xvfb-run");
  if (!xvfb) GTEST_SKIP() << "xvfb-run is not installed";
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  apptest::AppResult r = apptest::RunProgram(
      *xvfb,
      {"-a", self, "--gtest_filter=window.TheSoftwarePicture*:window.FullScreenAndBack*:window.ASizeLarger*"},
      {{"SDL_VIDEODRIVER", "x11"}}, 120);
  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.exitCode, 0) << r.out;
  EXPECT_NE(r.out.find("[  PASSED  ] 3 tests"), std::string::npos) << r.out;
}

}  // namespace
