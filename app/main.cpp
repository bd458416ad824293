// tovelin: the game in a window, or headless for tests, tools and scripted runs.
#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/GameHooks.h"
#include "app/InputScript.h"
#include "app/InstallLayout.h"
#include "app/Options.h"
#include "content/Scenes.h"
#include "data/GlobalData.h"
#include "engine/core/Engine.h"
#include "engine/platform/HeadlessBackend.h"
#include "engine/platform/Log.h"
#include "engine/platform/SdlBackend.h"
#include "engine/platform/Storage.h"
#include "engine/render/RenderSystem.h"
#include "tools/autoplay/AutoPlayer.h"

namespace {

int Fail(const std::string& message) {
  std::fprintf(stderr, "tovelin: %s\nTry 'tovelin --help' for the options.\n", message.c_str());
  return 2;
}

bool WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}

void StartFirstScreen(engine::Engine& e, const app::Options& o) {
  if (o.endless) {
    GlobalData::gameMode = GlobalData::GameMode::ENDLESS_MODE;
    GlobalData::SetCurrentLevel(1);
    e.LoadSceneImmediately("GameScene");
  } else if (o.level) {
    GlobalData::gameMode = GlobalData::GameMode::PUZZLE_MODE;
    GlobalData::SetCurrentLevel(*o.level);
    e.LoadSceneImmediately("GameScene");
  } else if (e.HasScene("HomeScene")) {
    e.LoadSceneImmediately("HomeScene");
  } else {
    GlobalData::gameMode = GlobalData::GameMode::PUZZLE_MODE;
    GlobalData::SetCurrentLevel(1);
    e.LoadSceneImmediately("GameScene");
  }
}

}  // namespace

int main(int argc, char** argv) {
  const auto startTime = std::chrono::steady_clock::now();
  std::vector<std::string> args(argv + 1, argv + argc);
  app::ParseResult parsed = app::ParseOptions(args);
  if (!parsed.error.empty()) return Fail(parsed.error);
  const app::Options& o = parsed.options;
  if (o.showHelp) {
    std::fputs(app::HelpText().c_str(), stdout);
    return 0;
  }
  if (o.showVersion) {
    std::printf("tovelin %s\n", TOVELIN_VERSION);
    return 0;
  }

  if (o.endless && !content::HasEndlessMode()) return Fail("endless mode is not available in this build yet");

  app::InputScript script;
  if (!o.inputScript.empty()) {
    auto text = engine::Storage::ReadAllText(o.inputScript);
    if (!text) return Fail("cannot read the input script '" + o.inputScript + "'");
    std::string error;
    if (!script.Parse(*text, error)) return Fail(o.inputScript + ": " + error);
  }

  engine::LogLevel level = engine::LogLevel::Message;
  engine::LogSystem::ParseLevel(o.logLevel, level);
  engine::LogSystem::SetStderrLevel(level);
  if (!o.dataDir.empty()) engine::Storage::SetDataDirectory(o.dataDir);
  if (!engine::Storage::EnsureDataDirectory())
    return Fail("cannot create the data directory '" + engine::Storage::DataDirectory() + "'");
  engine::LogSystem::OpenFile(engine::Storage::DataDirectory() + "/tovelin.log");
  // An installed game reads its data beside its executable; a build folder falls back to the
  // source tree (the engine's default). The options override either.
  const auto installed = app::InstalledDataDirectory(app::ExecutableDirectory(), TOVELIN_DATA_FROM_BINDIR);
  if (installed) engine::Debug::Log("Game data from " + installed->string());
  if (!o.resourcesDir.empty()) engine::Resources::SetRoot(o.resourcesDir);
  else if (installed) engine::Resources::SetRoot(installed->string());

  engine::EngineConfig config;
  config.seed = o.seed;
  config.assetsDir = !o.assetsDir.empty() ? o.assetsDir : installed ? installed->string() : std::string();

  std::unique_ptr<engine::Backend> backend;
  engine::SdlBackend* window = nullptr;
  if (o.headless) {
    backend = std::make_unique<engine::HeadlessBackend>(o.windowWidth, o.windowHeight);
  } else {
    // Desktops match the window to its menu entry and icon by its class (X11) or app id
    // (Wayland); a value the player set in the environment stays.
    setenv("SDL_VIDEO_X11_WMCLASS", TOVELIN_APP_ID, 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", TOVELIN_APP_ID, 0);
    auto sdl = std::make_unique<engine::SdlBackend>(
        engine::WindowOptions{o.windowWidth, o.windowHeight, o.fullscreen, "Tovelin Bubble Shooter"});
    if (!sdl->ok()) {
      std::fprintf(stderr, "tovelin: no window could be opened (try --headless)\n");
      return 1;
    }
    window = sdl.get();
    backend = std::move(sdl);
  }

  engine::Engine e(config, std::move(backend));
  content::RegisterScenes(e);
  StartFirstScreen(e, o);

  app::FireHooks hooks = app::MakeFireHooks();
  std::unique_ptr<tools::AutoPlayer> autoplayer;
  if (o.autoplay) autoplayer = std::make_unique<tools::AutoPlayer>();

  // A headless run without --frames ends once nothing more can happen: the script (if any) has
  // been played and the game has rested for a while (the last points land up to 2 s after a
  // shot), or the end panel is up.
  constexpr int kRestFramesBeforeExit = 150;
  int restFrames = 0;
  bool firstFrameLogged = false;
  const double frameSeconds = 1.0 / 60.0;
  auto nextTick = std::chrono::steady_clock::now();
  for (;;) {
    if (o.frames && e.frameCount() >= *o.frames) break;
    if (e.quitRequested()) break;
    if (window && !window->focused()) {
      if (!window->PollWhileSuspended(e)) break;
      nextTick = std::chrono::steady_clock::now();
      continue;
    }
    script.Feed(e, hooks);
    if (autoplayer) autoplayer->Feed(e);
    e.Step();
    if (!firstFrameLogged) {
      firstFrameLogged = true;
      auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - startTime).count();
      engine::Debug::Log("First frame after " + std::to_string(static_cast<int>(ms)) + " ms");
    }
    if (o.headless && !o.frames) {
      if (autoplayer) {
        if (autoplayer->done(e)) break;
      } else if (script.finished() && app::GameAtRest()) {
        if (++restFrames >= kRestFramesBeforeExit) break;
      } else {
        restFrames = 0;
      }
    }
    if (window) {
      // Fixed 60 Hz: sleep until the next tick (vsync may already have waited).
      nextTick += std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(frameSeconds));
      auto now = std::chrono::steady_clock::now();
      if (nextTick > now) {
        auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(nextTick - now).count();
        if (wait > 0) SDL_Delay(static_cast<Uint32>(wait));
      } else if (now - nextTick > std::chrono::milliseconds(100)) {
        nextTick = now;  // fell far behind (debugger, suspend): don't race to catch up
      }
    }
  }

  int rc = 0;
  if (!o.screenshot.empty()) {
    if (!e.render().SaveScreenshot(o.screenshot, o.windowWidth, o.windowHeight)) {
      std::fprintf(stderr, "tovelin: could not write the screenshot '%s'\n", o.screenshot.c_str());
      rc = 1;
    }
  }
  if (!o.report.empty()) {
    if (!WriteText(o.report, app::RunReportJson(e))) {
      std::fprintf(stderr, "tovelin: could not write the report '%s'\n", o.report.c_str());
      rc = 1;
    }
  }
  return rc;
}
