// SPDX-License-Identifier: MIT
// The landing preview on the real game screen of the busiest shipped levels, at rest with the
// loaded bubble on the launcher:
//   PreviewRecompute   what one frame costs when the aim has moved: a snapshot of the board,
//                      the flight to the mass (with bounces for the shallow angles), the
//                      landing cell and what it would burst and drop. The target is under
//                      0.1 ms; a frame whose aim did not move costs only a comparison.
//                      Level 0 is the endless board, whose sinking mass makes the preview
//                      work itself out again every frame while the player aims.
//   FrameWhileAiming   a whole headless frame while the stick sweeps the aim every frame, so
//                      the preview is worked out again in each.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "board/IBubbleBoard.h"
#include "content/Scenes.h"
#include "data/GlobalData.h"
#include "engine/backend/HeadlessBackend.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/platform/Storage.h"
#include "gameplay/GameplayController.h"
#include "gameplay/LandingPreview.h"

namespace {

// The angles swept: straight, steep, and shallow enough to bounce off a wall or two.
constexpr float kAngles[] = {90.f, 70.f, 112.f, 40.f, 141.f, 22.f, 158.f, 15.f};

struct Screen {
  std::string data;
  std::unique_ptr<engine::Engine> engine;
  GameplayController* gc = nullptr;
  LandingPreview* preview = nullptr;
  Screen() = default;
  Screen(Screen&&) = default;
  ~Screen() {
    engine.reset();
    std::error_code ignored;  // a sound cache file may still be settling
    if (!data.empty()) std::filesystem::remove_all(data, ignored);
  }
};

Screen OpenLevel(int level) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  engine::LogSystem::SetQuiet(true);
  Screen s;
  s.data = (std::filesystem::temp_directory_path() / ("tovelin-bench-preview-" + std::to_string(::getpid()))).string();
  engine::Storage::SetDataDirectory(s.data);
  engine::Storage::EnsureDataDirectory();
  engine::Resources::SetRoot(std::string(TOVELIN_SOURCE_DIR) + "/resources");
  engine::EngineConfig config;
  config.assetsDir = std::string(TOVELIN_SOURCE_DIR) + "/assets";
  s.engine = std::make_unique<engine::Engine>(config, std::make_unique<engine::HeadlessBackend>());
  content::RegisterScenes(*s.engine);
  GlobalData::gameMode = level == 0 ? GlobalData::ENDLESS_MODE : GlobalData::PUZZLE_MODE;
  GlobalData::SetCurrentLevel(level == 0 ? 1 : level);
  s.engine->LoadSceneImmediately("GameScene");
  s.gc = GameplayController::Find();
  s.preview = s.engine->FindObjectOfType<LandingPreview>(true);
  for (int i = 0; i < 900 && !(s.gc->ReadyToFire() && s.gc->FlyingBubbles().empty()); ++i) s.engine->Step();
  for (int i = 0; i < 30; ++i) s.engine->Step();  // the board has stopped gliding
  return s;
}

void PreviewRecompute(benchmark::State& state) {
  Screen s = OpenLevel(static_cast<int>(state.range(0)));
  size_t i = 0;
  for (auto _ : state) {
    s.gc->aimDegrees = kAngles[i++ % std::size(kAngles)];
    s.preview->Recompute();
    benchmark::DoNotOptimize(s.preview->cell());
  }
  state.counters["bubbles"] = static_cast<double>(s.gc->_bubbleBoard->getBubbleList()->size());
}
BENCHMARK(PreviewRecompute)->Arg(0)->Arg(1)->Arg(7)->Arg(10)->Unit(benchmark::kMicrosecond);

void FrameWhileAiming(benchmark::State& state) {
  Screen s = OpenLevel(static_cast<int>(state.range(0)));
  size_t i = 0;
  for (auto _ : state) {
    const float a = kAngles[i++ % std::size(kAngles)] * engine::kDeg2Rad;
    s.engine->input().QueuePadStick({std::cos(a), std::sin(a)});
    s.engine->Step();
  }
  if (!s.preview->shown()) state.SkipWithError("the preview never showed");
}
BENCHMARK(FrameWhileAiming)->Arg(10)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
