#include "app/GameRun.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "app/DataPaths.h"
#include "app/GameHooks.h"
#include "app/WindowIcon.h"
#include "content/Scenes.h"
#include "data/GameSettings.h"
#include "data/GlobalData.h"
#include "engine/audio/AudioClips.h"
#include "engine/backend/HeadlessBackend.h"
#include "engine/backend/SdlBackend.h"
#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Storage.h"
#include "engine/render/RenderSystem.h"
#include "menus/BranchPairSetup.h"
#include "menus/FPSDisplay.h"
#include "tools/autoplay/AutoPlayer.h"

namespace app {
namespace {

// A headless run without --frames ends once nothing more can happen: the script (if any) has
// been played and the game has rested for a while (the last points land up to 2 s after a
// shot), or the end panel is up.
constexpr int kRestFramesBeforeExit = 150;
constexpr double kFrameSeconds = 1.0 / 60.0;

bool WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}

std::string UtcNow() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  char text[32] = "";
  if (gmtime_r(&now, &utc)) std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &utc);
  return text;
}

// What a folder named on the command line must hold; the message of the first thing missing.
std::optional<std::string> MissingIn(const std::string& dir, const char* option, const char* holds,
                                     std::initializer_list<const char*> files) {
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec))
    return std::string(option) + " '" + dir + "' is not a folder; it must hold " + holds;
  for (const char* file : files) {
    if (!std::filesystem::exists(dir + "/" + file, ec))
      return std::string(option) + " '" + dir + "' does not hold " + holds + ": '" + dir + "/" + file + "' is missing";
  }
  return std::nullopt;
}

void StartGame(engine::Engine& e, GlobalData::GameMode mode, int level) {
  GlobalData::gameMode = mode;
  GlobalData::SetCurrentLevel(level);
  e.LoadSceneImmediately("GameScene");
}

}  // namespace

GameRun::GameRun(const Options& options, std::chrono::steady_clock::time_point startTime)
    : options_(options), startTime_(startTime) {}

GameRun::~GameRun() = default;

int GameRun::Run() {
  if (auto rc = CheckFolders()) return *rc;
  if (auto rc = LoadInput()) return *rc;
  if (auto rc = OpenStorage()) return *rc;
  if (auto rc = OpenBackend()) return *rc;
  OpenFirstScreen();
  const RunEnd ended = Loop();
  if (window_) {
    // A short first run still leaves every sound cached for the next start: synthesis is a
    // fraction of a second, finished here with the window already gone.
    window_->Hide();
    engine::AudioClips::WaitAllReady(5.0);
  }
  return WriteOutputs(ended);
}

std::optional<int> GameRun::CheckFolders() {
  // A wrong folder would start anyway and then win a level with no layout or draw nothing.
  const std::string resources = options_.resourcesDir.empty() ? DefaultResourcesDir() : options_.resourcesDir;
  const std::string assets = options_.assetsDir.empty() ? DefaultAssetsDir() : options_.assetsDir;
  if (auto missing = MissingIn(
          resources, "--resources", "the level and rule tables (MapData/*.txt)",
          {"MapData/config_aim_data.txt", "MapData/config_star_evaluate_data.txt", "MapData/pre_five_bubble_data.txt",
           "MapData/ScoreRulesData.txt", "MapData/config_level_data_1.txt"}))
    return FailUsage(*missing);
  if (auto missing = MissingIn(assets, "--assets", "the art and sound recipes (art/*.svg, sounds/*.txt)",
                               {"art/bg_game.svg", "sounds/gameMusic.txt"}))
    return FailUsage(*missing);
  return std::nullopt;
}

std::optional<int> GameRun::LoadInput() {
  if (options_.endless && !content::HasEndlessMode())
    return FailUsage("endless mode is not available in this build yet");
  if (options_.inputScript.empty()) return std::nullopt;
  std::error_code ec;
  if (std::filesystem::is_directory(options_.inputScript, ec))
    return FailUsage("--input '" + options_.inputScript + "' is a folder; it must be an input script file");
  auto text = engine::Storage::ReadAllText(options_.inputScript);
  if (!text) return FailUsage("cannot read the input script '" + options_.inputScript + "'");
  std::string error;
  if (!script_.Parse(*text, error, MakeFireHooks())) return FailUsage(options_.inputScript + ": " + error);
  return std::nullopt;
}

std::optional<int> GameRun::OpenStorage() {
  engine::LogLevel level = engine::LogLevel::Message;
  engine::LogSystem::ParseLevel(options_.logLevel, level);
  engine::LogSystem::SetStderrLevel(level);
  if (!options_.dataDir.empty()) engine::Storage::SetDataDirectory(options_.dataDir);
  if (!engine::Storage::EnsureDataDirectory())
    return FailUsage("cannot create the data directory '" + engine::Storage::DataDirectory() + "'");
  engine::LogSystem::OpenFile(engine::Storage::DataDirectory() + "/tovelin.log");
  // The log is kept across runs (a bug report wants the run before a crash as well), so each
  // run opens its part with the build and the time.
  engine::Debug::Log(std::string("tovelin ") + TOVELIN_VERSION + " started " + UtcNow());
  // An installed game reads its data beside its executable (said in the log, for bug reports).
  if (options_.resourcesDir.empty() || options_.assetsDir.empty()) {
    if (auto installed = InstalledDataDir()) engine::Debug::Log("Game data from " + *installed);
  }
  engine::Resources::SetRoot(options_.resourcesDir.empty() ? DefaultResourcesDir() : options_.resourcesDir);
  return std::nullopt;
}

std::optional<int> GameRun::OpenBackend() {
  if (options_.headless) {
    backend_ = std::make_unique<engine::HeadlessBackend>(options_.windowWidth, options_.windowHeight);
    // No window, but the setting reads as the player left it.
    backend_->SetFullscreen(options_.fullscreen || GameSettings::FullScreen());
    backend_->fullscreenChanged = [](bool on) { GameSettings::RecordFullScreen(on); };
    return std::nullopt;
  }
  // Desktops match the window to its menu entry and icon by its class (X11) or app id
  // (Wayland); a value the player set in the environment stays.
  setenv("SDL_VIDEO_X11_WMCLASS", TOVELIN_APP_ID, 0);
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", TOVELIN_APP_ID, 0);
  engine::WindowOptions window = RememberedWindow();
  if (options_.renderer == "software") window.renderer = engine::RendererChoice::Software;
  if (options_.renderer == "accelerated") window.renderer = engine::RendererChoice::Accelerated;
  auto sdl = std::make_unique<engine::SdlBackend>(window);
  if (sdl->noDisplay()) return FailUsage("no display: use --headless or run under a display");
  if (!sdl->ok()) {
    std::fprintf(stderr, "tovelin: no window could be opened (try --headless)\n");
    return 1;
  }
  ShowWindowIcon(*sdl, options_.assetsDir.empty() ? DefaultAssetsDir() : options_.assetsDir);
  window_ = sdl.get();
  // F11 and the settings both change full screen; either way it is remembered at once.
  window_->fullscreenChanged = [](bool on) { GameSettings::RecordFullScreen(on); };
  backend_ = std::move(sdl);
  return std::nullopt;
}

engine::WindowOptions GameRun::RememberedWindow() const {
  engine::WindowOptions w;
  w.width = options_.windowWidth;
  w.height = options_.windowHeight;
  w.fullscreen = options_.fullscreen || GameSettings::FullScreen();
  w.title = "Tovelin Bubble Shooter";
  const int width = engine::Prefs::GetInt(GameSettings::kWindowWidth, 0);
  const int height = engine::Prefs::GetInt(GameSettings::kWindowHeight, 0);
  // A remembered size that is too small to play in (or a damaged record) is not used.
  if (!options_.windowGiven && width >= 120 && height >= 200 && width <= 8192 && height <= 8192) {
    w.width = width;
    w.height = height;
  }
  if (engine::Prefs::HasKey(GameSettings::kWindowX) && engine::Prefs::HasKey(GameSettings::kWindowY)) {
    w.placed = true;  // the window checks that the place is still on a display
    w.x = engine::Prefs::GetInt(GameSettings::kWindowX, 0);
    w.y = engine::Prefs::GetInt(GameSettings::kWindowY, 0);
  }
  return w;
}

void GameRun::RememberWindow() {
  if (!window_) return;
  const engine::SdlBackend::Placement p = window_->windowPlacement();
  if (p.width <= 0 || p.height <= 0) return;
  engine::Prefs::SetInt(GameSettings::kWindowX, p.x);
  engine::Prefs::SetInt(GameSettings::kWindowY, p.y);
  engine::Prefs::SetInt(GameSettings::kWindowWidth, p.width);
  engine::Prefs::SetInt(GameSettings::kWindowHeight, p.height);
}

void GameRun::OpenFirstScreen() {
  engine::EngineConfig config;
  config.seed = options_.seed;
  config.assetsDir = options_.assetsDir.empty() ? DefaultAssetsDir() : options_.assetsDir;
  engine_ = std::make_unique<engine::Engine>(config, std::move(backend_));
  engine::Engine& e = *engine_;
  content::RegisterScenes(e);
  GameSettings::ApplySaved();  // the player's volumes hold from the first sound on
  FPSDisplay::shown = options_.fps;
  const std::string scene = options_.scene.empty() ? "HomeScene" : options_.scene;
  if (options_.endless) {
    StartGame(e, GlobalData::GameMode::ENDLESS_MODE, 1);
  } else if (options_.level || scene == "GameScene") {
    StartGame(e, GlobalData::GameMode::PUZZLE_MODE, options_.level.value_or(1));
  } else {
    // As the other screens do before they load the map.
    if (scene == "LevelSelect") BranchPairSetup::ResetAllValue();
    e.LoadSceneImmediately(scene);
  }

  hooks_ = MakeFireHooks();
  if (options_.autoplay) autoplayer_ = std::make_unique<tools::AutoPlayer>();
}

RunEnd GameRun::Loop() {
  engine::Engine& e = *engine_;
  nextTick_ = std::chrono::steady_clock::now();
  for (;;) {
    if (options_.frames && e.frameCount() >= *options_.frames) return RunEnd::Frames;
    if (e.quitRequested()) return RunEnd::Quit;
    if (window_ && !window_->focused()) {
      if (!window_->PollWhileSuspended(e)) return RunEnd::Quit;
      nextTick_ = std::chrono::steady_clock::now();
      continue;
    }
    StepFrame();
    if (HeadlessRunAtRest()) return RunEnd::Rest;
    if (window_) WaitForNextTick();
  }
}

void GameRun::StepFrame() {
  engine::Engine& e = *engine_;
  script_.Feed(e, hooks_);
  if (autoplayer_) autoplayer_->Feed(e);
  e.Step();
  if (!firstFrameLogged_) {
    firstFrameLogged_ = true;
    auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - startTime_).count();
    engine::Debug::Log("First frame after " + std::to_string(static_cast<int>(ms)) + " ms");
  }
}

bool GameRun::HeadlessRunAtRest() {
  if (!options_.headless || options_.frames) return false;
  // The auto-player alone ends the run with its level; with a script, the script leads.
  if (autoplayer_ && script_.empty()) return autoplayer_->done(*engine_);
  // A fire or press that cannot act while the game rests never will (the game is over or
  // paused, the control is not on the screen), and the rest of the script waits behind it.
  const bool blocked = script_.NextEventBlocked(hooks_);
  if ((script_.finished() || blocked) && GameAtRest()) {
    if (++restFrames_ < kRestFramesBeforeExit) return false;
    if (blocked)
      engine::Debug::Log("Input script line " + std::to_string(script_.NextLine()) +
                         " can never act: the game rests and nothing left in the script can change it; "
                         "the run ends here");
    return true;
  }
  restFrames_ = 0;
  return false;
}

void GameRun::WaitForNextTick() {
  // Fixed 60 Hz: sleep until the next tick (vsync may already have waited).
  nextTick_ +=
      std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(kFrameSeconds));
  auto now = std::chrono::steady_clock::now();
  if (nextTick_ > now) {
    auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(nextTick_ - now).count();
    if (wait > 0) SDL_Delay(static_cast<Uint32>(wait));
  } else if (now - nextTick_ > std::chrono::milliseconds(100)) {
    nextTick_ = now;  // fell far behind (debugger, suspend): don't race to catch up
  }
}

int GameRun::WriteOutputs(RunEnd ended) {
  RememberWindow();
  int rc = 0;
  if (!options_.screenshot.empty() &&
      !engine_->render().SaveScreenshot(options_.screenshot, options_.windowWidth, options_.windowHeight)) {
    std::fprintf(stderr, "tovelin: could not write the screenshot '%s'\n", options_.screenshot.c_str());
    rc = 1;
  }
  if (!options_.report.empty() && !WriteText(options_.report, RunReportJson(*engine_, ended))) {
    std::fprintf(stderr, "tovelin: could not write the report '%s'\n", options_.report.c_str());
    rc = 1;
  }
  return rc;
}

}  // namespace app
