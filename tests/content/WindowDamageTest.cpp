// A played level drawn frame by frame into a target that keeps its pixels, redrawn only where
// each frame changed (the window's software path), checked against a whole redraw.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/GameHooks.h"
#include "app/InputScript.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "gameplay/GameplayController.h"
#include "tests/content/ContentFixture.h"

using namespace engine;

namespace {

struct WindowSize {
  int width, height;
};

class WindowDamageTest : public contenttest::ContentTest, public ::testing::WithParamInterface<WindowSize> {};

std::vector<uint32_t> PixelsOf(SDL_Surface* s) {
  std::vector<uint32_t> out(static_cast<size_t>(s->w) * static_cast<size_t>(s->h));
  for (int y = 0; y < s->h; ++y)
    std::memcpy(&out[static_cast<size_t>(y) * static_cast<size_t>(s->w)],
                static_cast<const unsigned char*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch,
                static_cast<size_t>(s->w) * 4);
  return out;
}

// The window's software path: a surface that keeps its pixels, redrawn only where each frame
// changed. After every frame it must equal the whole frame replayed (same renderer, same
// textures) into a target of its own. The game area fills the window, or is letterboxed in it
// (its edge then clips what crosses it).
TEST_P(WindowDamageTest, PlayedLevelRedrawnInPartsMatchesWholeRedrawsEveryFrame) {
  engine::Engine& e = engine();
  e.screen().Resize(GetParam().width, GetParam().height);
  OpenGameScene(1);
  app::InputScript script;
  std::string error;
  ASSERT_TRUE(script.Parse("1 fire 70\n1 fire 95\n1 fire 110\n1 fire 84\n1 fire 66\n1 fire 120\n", error)) << error;
  const app::FireHooks hooks = app::MakeFireHooks();

  const int w = e.screen().windowWidth, h = e.screen().windowHeight;
  SDL_Surface* window = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(window);
  ASSERT_NE(renderer, nullptr);
  SDL_Texture* whole = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  ASSERT_NE(whole, nullptr);
  RenderSystem& render = e.render();
  render.SetRenderer(renderer);

  int partial = 0, frames = 0;
  for (; frames < 1500 && !(script.finished() && frames > 900); ++frames) {
    script.Feed(e, hooks);
    e.Step();
    const FrameDamage& d = render.Render(renderer, RenderSystem::Redraw::Changed);
    partial += !d.nothing && !d.whole;
    SDL_RenderFlush(renderer);
    const std::vector<uint32_t> kept = PixelsOf(window);

    SDL_SetRenderTarget(renderer, whole);
    render.lastDrawn().Replay(renderer);
    std::vector<uint32_t> redrawn(kept.size());
    ASSERT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, redrawn.data(), w * 4), 0);
    SDL_SetRenderTarget(renderer, nullptr);

    size_t first = 0;
    while (first < kept.size() && kept[first] == redrawn[first]) ++first;
    ASSERT_EQ(first, kept.size()) << "frame " << frames << ": pixel " << first % static_cast<size_t>(w) << ","
                                  << first / static_cast<size_t>(w) << " differs";
  }
  EXPECT_TRUE(script.finished());
  // The sequence burst bubbles and exercised the partial path, not only whole redraws.
  EXPECT_GT(controller->CurrentScore, 0);
  EXPECT_GT(partial, frames / 2);

  render.SetRenderer(nullptr);
  SDL_DestroyTexture(whole);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(window);
}

INSTANTIATE_TEST_SUITE_P(Sizes, WindowDamageTest, ::testing::Values(WindowSize{540, 960}, WindowSize{700, 900}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
