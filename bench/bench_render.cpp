// SPDX-License-Identifier: MIT
// Frame costs with a busy board: 300 bubble sprites (a tenth of them turning every frame)
// under a background and a small HUD. "Headless" is the engine frame alone (nothing drawn);
// "Software" adds drawing it with SDL's software renderer at 540 x 960, as screenshots and
// pixel checks do. Art is rasterised (and cached) before timing starts; the turning tenth is
// resampled every frame, the rest is drawn at its exact size.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/HeadlessBackend.h"
#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "engine/platform/Storage.h"
#include "engine/render/ArtCache.h"
#include "engine/render/ArtRasterizer.h"
#include "engine/render/Render.h"
#include "engine/render/RenderSystem.h"

using namespace engine;

namespace {

class Spinner : public Component {
 public:
  void Update() override { gameObject()->localEulerAngles.z += 2.f; }
};

struct BusyBoard {
  std::string dataDir;
  std::unique_ptr<Engine> engine;

  explicit BusyBoard(bool spin = true) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    LogSystem::SetQuiet(true);
    dataDir =
        (std::filesystem::temp_directory_path() / ("tovelin-bench-render-" + std::to_string(::getpid()))).string();
    Storage::SetDataDirectory(dataDir);
    EngineConfig config;
    config.assetsDir = std::string(TOVELIN_SOURCE_DIR) + "/assets";
    engine = std::make_unique<Engine>(config, std::make_unique<HeadlessBackend>());
    GameObject* cam = engine->CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>();

    auto* bg = engine->CreateObject("Background")->AddComponent<SpriteRenderer>();
    bg->sprite = Sprite("bg_game");
    bg->size = {0, 10};
    bg->sortingOrder = -100;

    GameObject* board = engine->CreateObject("Board");
    for (int i = 0; i < 300; ++i) {
      const int col = i % 15, row = i / 15;
      GameObject* b = engine->CreateObject("Bubble", board);
      b->localPosition = {-2.5f + col * 0.36f + (row % 2) * 0.18f, 4.2f - row * 0.42f, 0};
      auto* r = b->AddComponent<SpriteRenderer>();
      char name[16];
      std::snprintf(name, sizeof name, "bubble_%02d", 1 + i % 12);
      r->sprite = Sprite(name);
      r->size = {0.85f, 0.85f};
      if (spin && i % 10 == 0) b->AddComponent<Spinner>();
    }

    GameObject* canvas = engine->CreateObject("Canvas");
    canvas->AddComponent<UICanvas>();
    GameObject* score = engine->CreateObject("Score", canvas);
    auto* rect = score->AddComponent<UIRect>();
    rect->anchorMin = rect->anchorMax = {0.5f, 1};
    rect->pivot = {0.5f, 1};
    rect->sizeDelta = {300, 60};
    score->AddComponent<UIText>()->text = "123450";
    auto* bar = engine->CreateObject("Bar", canvas)->AddComponent<UIRect>();
    bar->anchorMin = {0, 1};
    bar->anchorMax = {1, 1};
    bar->sizeDelta = {-40, 24};
    bar->anchoredPosition = {0, -90};
    auto* fill = bar->gameObject()->AddComponent<UIImage>();
    fill->fillMethod = UIImage::FillMethod::Horizontal;
    fill->fillAmount = 0.6f;
    fill->cornerRadius = 12;

    // Rasterise everything, and let still art settle on its exact size, before timing.
    std::vector<uint32_t> pixels;
    for (int i = 0; i < 40; ++i) {
      engine->Step();
      engine->render().RenderOffscreen(540, 960, pixels);
    }
  }
  ~BusyBoard() {
    engine.reset();
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
  }
};

void BM_HeadlessFrame300Sprites(benchmark::State& state) {
  BusyBoard b;
  for (auto _ : state) b.engine->Step();
}
BENCHMARK(BM_HeadlessFrame300Sprites)->Unit(benchmark::kMicrosecond);

// Argument 1: a tenth of the bubbles turn (the software renderer resamples those every frame);
// 0: all still.
void BM_SoftwareFrame300Sprites(benchmark::State& state) {
  BusyBoard b(state.range(0) != 0);
  std::vector<uint32_t> pixels;
  for (auto _ : state) {
    b.engine->Step();
    b.engine->render().RenderOffscreen(540, 960, pixels);
  }
  state.counters["drawCalls"] = b.engine->render().lastFrame().drawCalls;
}
BENCHMARK(BM_SoftwareFrame300Sprites)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// A window frame of the busy board through the software renderer into a surface that keeps its
// pixels: argument 1, a tenth of the bubbles turn (only they are redrawn); 0, nothing changes
// (the frame is recorded and compared, and nothing is drawn). Includes the engine step.
void BM_WindowFrame300Sprites(benchmark::State& state) {
  BusyBoard b(state.range(0) != 0);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  RenderSystem& render = b.engine->render();
  render.SetRenderer(renderer);
  for (int i = 0; i < 40; ++i) {
    b.engine->Step();
    render.Render(renderer, RenderSystem::Redraw::Changed);
    render.art().WaitForRequests();
  }
  int drawn = 0;
  for (auto _ : state) {
    b.engine->Step();
    drawn += !render.Render(renderer, RenderSystem::Redraw::Changed).nothing;
    SDL_RenderFlush(renderer);
  }
  state.counters["drawnFrames"] = benchmark::Counter(drawn, benchmark::Counter::kAvgIterations);
  render.SetRenderer(nullptr);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}
BENCHMARK(BM_WindowFrame300Sprites)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// One bubble rasterised by librsvg at its on-screen size (what a cold start pays per sprite,
// on a worker thread).
void BM_RasterizeBubble(benchmark::State& state) {
  std::string svg;
  if (auto text = Storage::ReadAllText(std::string(TOVELIN_SOURCE_DIR) + "/assets/art/bubble_01.svg")) svg = *text;
  std::vector<uint32_t> pixels;
  std::string error;
  for (auto _ : state) benchmark::DoNotOptimize(art::RasterizeSvg(svg, 88, 88, pixels, error));
}
BENCHMARK(BM_RasterizeBubble)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
