// SPDX-License-Identifier: MIT
// A played level drawn frame by frame into a target that keeps its pixels, redrawn only where
// each frame changed (the window's software path), checked against a whole redraw.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/GameHooks.h"
#include "app/InputScript.h"
#include "content/Scenes.h"
#include "data/GlobalData.h"
#include "engine/audio/AudioSystem.h"
#include "engine/render/ArtCache.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "gameplay/GameSceneController.h"
#include "gameplay/GameplayController.h"
#include "gameplay/LandingPreview.h"
#include "tests/content/ContentFixture.h"

using namespace engine;

namespace {

struct WindowSize {
  int width, height;
};

class WindowDamageTest : public contenttest::ContentTest, public ::testing::WithParamInterface<WindowSize> {};
using WindowDamageHome = contenttest::ContentTest;

std::vector<uint32_t> PixelsOf(SDL_Surface* s) {
  std::vector<uint32_t> out(static_cast<size_t>(s->w) * static_cast<size_t>(s->h));
  for (int y = 0; y < s->h; ++y)
    std::memcpy(&out[static_cast<size_t>(y) * static_cast<size_t>(s->w)],
                static_cast<const unsigned char*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch,
                static_cast<size_t>(s->w) * 4);
  return out;
}

// The window's software path: a surface that keeps its pixels, redrawn only where each frame
// changed (turned and scaled pictures by our own copies, as in the window). After every frame
// it must equal the whole frame replayed (same renderer, same textures) over it.
class PartialRedrawCheck {
 public:
  explicit PartialRedrawCheck(engine::Engine& e) : render_(e.render()) {
    w_ = e.screen().windowWidth;
    h_ = e.screen().windowHeight;
    window_ = SDL_CreateRGBSurfaceWithFormat(0, w_, h_, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer_ = SDL_CreateSoftwareRenderer(window_);
    render_.SetRenderer(renderer_, window_);
  }
  ~PartialRedrawCheck() {
    render_.SetRenderer(nullptr);
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(window_);
  }
  bool ok() const { return renderer_ != nullptr; }
  int partial() const { return partial_; }
  int whole() const { return whole_redraws_; }

  // Renders the current state both ways; empty when the pictures agree, else where they differ.
  std::string Frame() {
    const FrameDamage& d = render_.Render(renderer_, RenderSystem::Redraw::Changed);
    partial_ += !d.nothing && !d.whole;
    whole_redraws_ += d.whole;
    SDL_RenderFlush(renderer_);
    const std::vector<uint32_t> kept = PixelsOf(window_);
    // A whole replay clears first: nothing of the kept picture shows through it.
    render_.lastDrawn().Replay(renderer_, nullptr, nullptr, window_);
    SDL_RenderFlush(renderer_);
    const std::vector<uint32_t> redrawn = PixelsOf(window_);
    size_t first = 0;
    while (first < kept.size() && kept[first] == redrawn[first]) ++first;
    if (first == kept.size()) return {};
    return "pixel " + std::to_string(first % static_cast<size_t>(w_)) + "," +
           std::to_string(first / static_cast<size_t>(w_)) + " differs";
  }

 private:
  RenderSystem& render_;
  int w_ = 0, h_ = 0, partial_ = 0, whole_redraws_ = 0;
  SDL_Surface* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

// A level played shot after shot; the game area fills the window, or is letterboxed in it (its
// edge then clips what crosses it).
TEST_P(WindowDamageTest, PlayedLevelRedrawnInPartsMatchesWholeRedrawsEveryFrame) {
  engine::Engine& e = engine();
  e.screen().Resize(GetParam().width, GetParam().height);
  OpenGameScene(1);
  app::InputScript script;
  std::string error;
  ASSERT_TRUE(script.Parse("1 fire 70\n1 fire 95\n1 fire 110\n1 fire 84\n1 fire 66\n1 fire 120\n", error)) << error;
  const app::FireHooks hooks = app::MakeFireHooks();
  PartialRedrawCheck check(e);
  ASSERT_TRUE(check.ok());
  int frames = 0;
  for (; frames < 1500 && !(script.finished() && frames > 900); ++frames) {
    script.Feed(e, hooks);
    e.Step();
    const std::string differs = check.Frame();
    ASSERT_EQ(differs, "") << "frame " << frames;
  }
  EXPECT_TRUE(script.finished());
  // The sequence burst bubbles and exercised the partial path, not only whole redraws.
  EXPECT_GT(controller->scoring.CurrentScore, 0);
  EXPECT_GT(check.partial(), frames / 2);
}

// Out of shots: the dialog's see-through backdrop covers the whole window while its picture
// wobbles on top; only the wobble is redrawn, through the backdrop.
TEST_F(WindowDamageHome, DialogOverTheBoardRedrawnInPartsMatchesWholeRedraws) {
  engine::Engine& e = engine();
  OpenGameScene(1);
  controller->scoring.RemainBubbleShoot = 1;
  app::InputScript script;
  std::string error;
  ASSERT_TRUE(script.Parse("1 fire 80\n", error)) << error;
  const app::FireHooks hooks = app::MakeFireHooks();
  PartialRedrawCheck check(e);
  ASSERT_TRUE(check.ok());
  int ended = -1, wobbling = 0;
  for (int frame = 0; frame < 1200 && (ended < 0 || frame < ended + 420); ++frame) {
    script.Feed(e, hooks);
    e.Step();
    if (ended < 0 && controller->gameEnded) ended = frame;
    const int whole = check.whole(), partial = check.partial();
    const std::string differs = check.Frame();
    ASSERT_EQ(differs, "") << "frame " << frame;
    // Once the dialog is up (it waits, then fades and pops in), nothing redraws the whole window.
    if (ended >= 0 && frame > ended + 300) {
      EXPECT_EQ(check.whole(), whole) << "frame " << frame;
      wobbling += check.partial() - partial;
    }
  }
  ASSERT_GE(ended, 0);
  EXPECT_GT(wobbling, 60);
  EXPECT_EQ(controller->gameResult, 2);  // lost
}

// What the keys bring up: the guide and the landing ghost with its glowing bursts turning
// with the aim, then the pause panel and the settings with the focus ring moving and a
// slider stepping.
TEST_F(WindowDamageHome, AimingByKeysAndTheFocusRingRedrawnInPartsMatchWholeRedraws) {
  engine::Engine& e = engine();
  OpenGameScene(1);
  app::InputScript script;
  std::string error;
  ASSERT_TRUE(
      script.Parse("300 key Left down\n360 key Left up\n370 key Right down\n380 key Right up\n"
                   "390 key P down\n391 key P up\n430 key Down down\n431 key Down up\n"
                   "440 key Down down\n441 key Down up\n445 key Left down\n446 key Left up\n"
                   "450 key Enter down\n451 key Enter up\n"
                   "490 key Tab down\n491 key Tab up\n500 key Down down\n501 key Down up\n"
                   "510 key Left down\n511 key Left up\n520 key Left down\n521 key Left up\n",
                   error))
      << error;
  const app::FireHooks hooks = app::MakeFireHooks();
  PartialRedrawCheck check(e);
  ASSERT_TRUE(check.ok());
  const LandingPreview* preview = e.FindObjectOfType<LandingPreview>(true);
  ASSERT_NE(preview, nullptr);
  bool previewSeen = false;
  for (int frame = 0; frame < 560; ++frame) {
    script.Feed(e, hooks);
    e.Step();
    previewSeen = previewSeen || preview->shown();
    const std::string differs = check.Frame();
    ASSERT_EQ(differs, "") << "frame " << frame;
  }
  EXPECT_TRUE(previewSeen);
  EXPECT_TRUE(controller->gamePaused);
  EXPECT_TRUE(controller->gameSceneController->OptionMenu->activeSelf()) << "the settings should be up";
  EXPECT_LT(e.audio().musicVolume() + e.audio().effectsVolume(), 2.f) << "a volume slider should have stepped";
  EXPECT_GT(check.partial(), 100);
}

// The home screen's gang breathes, waves and hops, and its sparkles twinkle, all the while.
TEST_F(WindowDamageHome, HomeScreenRedrawnInPartsMatchesWholeRedrawsEveryFrame) {
  engine::Engine& e = engine();
  content::RegisterScenes(e);
  GlobalData::LoadLevelData();
  e.LoadSceneImmediately("HomeScene");
  PartialRedrawCheck check(e);
  ASSERT_TRUE(check.ok());
  for (int frame = 0; frame < 420; ++frame) {
    e.Step();
    const std::string differs = check.Frame();
    ASSERT_EQ(differs, "") << "frame " << frame;
    // The screen is held back until its art is made; on a busy machine that could take most
    // of the run, so the wait is not left to the clock.
    if (check.whole() == 0) e.render().art().WaitForRequests();
  }
  EXPECT_GT(check.partial(), 100);  // the opening fades and slides redraw the whole screen
}

INSTANTIATE_TEST_SUITE_P(Sizes, WindowDamageTest, ::testing::Values(WindowSize{540, 960}, WindowSize{700, 900}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
