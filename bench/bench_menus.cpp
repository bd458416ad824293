// SPDX-License-Identifier: MIT
// The menu screens' costs. The level map's frame with its 50 buttons (number, stars, lock),
// five islands of scenery, the signs, the icon and the sky: the engine frame alone
// ("Headless") and drawn with SDL's software renderer at 540 x 960 ("Software"; aim: under
// 2 ms). And the time from nothing to the window's first frame (the home screen's loading
// bar) on a warm art cache: engine, window, sound, the screen built and one frame presented
// (aim: under 0.2 s).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/Scenes.h"
#include "data/GlobalData.h"
#include "data/PlayerPrefs.h"
#include "data/SavedRecords.h"
#include "engine/backend/HeadlessBackend.h"
#include "engine/backend/SdlBackend.h"
#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "engine/platform/Storage.h"
#include "engine/render/RenderSystem.h"

using namespace engine;

namespace {

// The shipped art and tables of this source tree.
EngineConfig ShippedArt() {
  Resources::SetRoot(std::string(TOVELIN_SOURCE_DIR) + "/resources");
  EngineConfig config;
  config.assetsDir = std::string(TOVELIN_SOURCE_DIR) + "/assets";
  return config;
}

std::string BenchDataDir(const char* what) {
  return (std::filesystem::temp_directory_path() /
          ("tovelin-bench-" + std::string(what) + "-" + std::to_string(::getpid())))
      .string();
}

struct MapScreen {
  std::string dataDir = BenchDataDir("map");
  std::unique_ptr<Engine> engine;

  MapScreen() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    LogSystem::SetQuiet(true);
    Storage::SetDataDirectory(dataDir);
    Storage::EnsureDataDirectory();
    // A player half-way up the map: open levels with stars, locked ones above.
    for (int k = 1; k <= 24; ++k) {
      Utilities::PlayerPrefs::SetBool(SavedRecords::LevelUnlockedKey(k), true);
      Utilities::PlayerPrefs::SetInt(SavedRecords::LevelStarKey(k), 1 + k % 3);
    }
    engine = std::make_unique<Engine>(ShippedArt(), std::make_unique<HeadlessBackend>());
    content::RegisterScenes(*engine);
    engine->LoadSceneImmediately("LevelSelect");
    // Past the loading bar and the fade-in, the art rasterised and settled at its exact size.
    std::vector<uint32_t> pixels;
    for (int i = 0; i < 200; ++i) {
      engine->Step();
      if (i % 10 == 0 || i > 180) engine->render().RenderOffscreen(540, 960, pixels);
    }
  }
  ~MapScreen() {
    engine.reset();
    Utilities::PlayerPrefs::ResetForTests();
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
  }
};

void BM_MapFrameHeadless(benchmark::State& state) {
  MapScreen m;
  for (auto _ : state) m.engine->Step();
}
BENCHMARK(BM_MapFrameHeadless)->Unit(benchmark::kMicrosecond);

void BM_MapFrameSoftware(benchmark::State& state) {
  MapScreen m;
  std::vector<uint32_t> pixels;
  for (auto _ : state) {
    m.engine->Step();
    m.engine->render().RenderOffscreen(540, 960, pixels);
  }
  state.counters["drawCalls"] = m.engine->render().lastFrame().drawCalls;
}
BENCHMARK(BM_MapFrameSoftware)->Unit(benchmark::kMillisecond);

// From nothing to the first presented frame of the home screen in a window. The first run
// fills the art and sound caches in the data directory; the timed runs find them warm.
void BM_WindowFirstFrame(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  LogSystem::SetQuiet(true);
  const std::string dataDir = BenchDataDir("window");
  Storage::SetDataDirectory(dataDir);
  Storage::EnsureDataDirectory();
  auto once = [] {
    GlobalData::ResetForTests();
    auto window = std::make_unique<SdlBackend>(WindowOptions{540, 960, false, "Tovelin Bubble Shooter"});
    if (!window->ok()) return false;
    Engine e(ShippedArt(), std::move(window));
    content::RegisterScenes(e);
    e.LoadSceneImmediately("HomeScene");
    e.Step();
    return true;
  };
  if (!once()) {
    state.SkipWithError("no window could be made");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(once());
  std::error_code ec;
  std::filesystem::remove_all(dataDir, ec);
}
BENCHMARK(BM_WindowFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
