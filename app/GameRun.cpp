// SPDX-License-Identifier: MIT
#include "app/GameRun.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <thread>
#include <utility>

#include "app/DataPaths.h"
#include "app/GameHooks.h"
#include "app/StopSignals.h"
#include "app/WindowIcon.h"
#include "content/Scenes.h"
#include "data/GameSettings.h"
#include "data/GlobalData.h"
#include "data/SavedRecords.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSystem.h"
#include "engine/backend/HeadlessBackend.h"
#include "engine/backend/SdlBackend.h"
#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Storage.h"
#include "engine/platform/XdgDirs.h"
#include "engine/platform/WebPage.h"
#include "engine/render/ArtCache.h"
#include "engine/render/RenderSystem.h"
#include "menus/FPSDisplay.h"
#include "gameplay/BubbleIntro.h"
#include "tools/autoplay/AutoPlayer.h"

namespace app {
namespace {

// A headless run without --frames ends once nothing more can happen: the script (if any) has
// been played and the game has rested for a while (the last points land up to 2 s after a
// shot), or the end panel is up.
constexpr int kRestFramesBeforeExit = 150;
// Frames played at most in one go when the loop runs late; beyond that it lets time go.
constexpr int kDesktopCatchUp = 6;
constexpr int kPageCatchUp = 4;
// A headless run in a page plays flat out, but in slices that leave the page responsive.
constexpr double kPageHeadlessSliceSeconds = 0.010;
// How long the end of a run in a page waits for the art a screenshot needs.
constexpr double kScreenshotArtSeconds = 5.0;

double NowSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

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
                                     std::span<const char* const> files) {
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec))
    return std::string(option) + " '" + dir + "' is not a folder; it must hold " + holds;
  const char* first = nullptr;
  size_t missing = 0;
  for (const char* file : files) {
    if (std::filesystem::is_regular_file(dir + "/" + file, ec)) continue;
    if (!first) first = file;
    ++missing;
  }
  if (!first) return std::nullopt;
  std::string why = std::string(option) + " '" + dir + "' does not hold " + holds + ": '" + dir + "/" + first + "' is missing";
  if (missing > 1) why += " (and " + std::to_string(missing - 1) + " more)";
  return why;
}

std::optional<std::string> MissingIn(const std::string& dir, const char* option, const char* holds,
                                     std::initializer_list<const char*> files) {
  return MissingIn(dir, option, holds, std::span<const char* const>(files.begin(), files.size()));
}

// Every sprite the game ships with (listed by the build from assets/art), and the recipe of
// the game's music. A missing sound recipe plays silently and is logged; a missing sprite
// would leave a hole on the screen, so the folder must hold them all.
constexpr const char* kRequiredAssets[] = {
#include "app/ShippedArt.inc"
    "sounds/gameMusic.txt",
};

void StartGame(engine::Engine& e, GlobalData::GameMode mode, int level) {
  GlobalData::gameMode = mode;
  GlobalData::SetCurrentLevel(level);
  e.LoadSceneImmediately("GameScene");
}

}  // namespace

GameRun* GameRun::current_ = nullptr;

GameRun::GameRun(const Options& options, std::chrono::steady_clock::time_point startTime)
    : options_(options), startTime_(startTime) {}

GameRun::~GameRun() {
  if (current_ == this) current_ = nullptr;
}

int GameRun::Run() {
  CatchStopSignals();
  if (auto rc = CheckFolders()) return *rc;
  if (auto rc = LoadInput()) return *rc;
  if (auto rc = OpenStorage()) return *rc;
  if (auto rc = OpenBackend()) return *rc;
  OpenFirstScreen();
  current_ = this;
  clock_.Restart(NowSeconds());
#ifdef __EMSCRIPTEN__
  // The browser owns the thread: from here on it calls PageFrame once per display refresh.
  // This call does not return (main's frame is abandoned, the run lives on the heap).
  emscripten_set_main_loop_arg([](void* run) { static_cast<GameRun*>(run)->PageFrame(); }, this, 0, 1);
  return 0;
#else
  const RunEnd ended = Loop();
  ended_ = ended;
  if (window_) {
    // A short first run still leaves every sound cached for the next start: synthesis is a
    // fraction of a second, finished here with the window already gone.
    window_->Hide();
    engine::AudioClips::WaitAllReady(5.0);
  }
  return WriteOutputs(ended);
#endif
}

std::string GameRun::ReportNow() const {
  if (!engine_) return "null\n";
  return RunReportJson(*engine_, ended_);
}

std::optional<int> GameRun::CheckFolders() {
  // A wrong folder would start anyway and then win a level with no layout or draw nothing.
  const std::string resources = options_.resourcesDir.empty() ? DefaultResourcesDir() : options_.resourcesDir;
  const std::string assets = options_.assetsDir.empty() ? DefaultAssetsDir() : options_.assetsDir;
  if (auto missing = MissingIn(resources, "--resources", "the rule tables (MapData/*.txt)",
                               {"MapData/config_aim_data.txt", "MapData/config_star_evaluate_data.txt",
                                "MapData/pre_five_bubble_data.txt", "MapData/ScoreRulesData.txt"}))
    return FailUsage(*missing);
  // The level asked for must be there; the others are only needed when they are played.
  if (!options_.endless && (options_.level || options_.scene == "GameScene")) {
    const std::string level = "MapData/config_level_data_" + std::to_string(options_.level.value_or(1)) + ".txt";
    if (auto missing = MissingIn(resources, "--resources", "the level asked for", {level.c_str()}))
      return FailUsage(*missing);
  }
  // Outputs go into folders that are there: a run must not play to its end and then fail.
  for (const auto& [option, path] : {std::pair{"--report", options_.report}, std::pair{"--screenshot", options_.screenshot}}) {
    if (path.empty()) continue;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::error_code ec;
    if (!folder.empty() && !std::filesystem::is_directory(folder, ec))
      return FailUsage(std::string(option) + " '" + path + "': the folder '" + folder.string() + "' is not there");
  }
  if (auto missing = MissingIn(assets, "--assets", "the art and sound recipes (art/*.svg, sounds/*.txt)", kRequiredAssets))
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
  // An event the run never reaches would be a script that silently does less than it says.
  if (options_.frames && script_.lastFrame() > *options_.frames)
    return FailUsage(options_.inputScript + ": line " + std::to_string(script_.lastLine()) + ": frame " +
                     std::to_string(script_.lastFrame()) + " is past the end of the run (--frames " +
                     std::to_string(*options_.frames) + ")");
  return std::nullopt;
}

std::optional<int> GameRun::OpenStorage() {
  engine::LogLevel level = engine::LogLevel::Message;
  engine::LogSystem::ParseLevel(options_.logLevel, level);
  engine::LogSystem::SetStderrLevel(level);
  if (!options_.dataDir.empty()) engine::Storage::SetDataDirectory(options_.dataDir);
  if (!engine::Storage::EnsureDataDirectory())
    return FailUsage("cannot create the data directory '" + engine::Storage::DataDirectory() + "'");
  // One game per save folder: a second one would save its own view of the progress over the
  // first one's.
  std::string holder, whyNoLock;
  switch (saveLock_.Take(engine::Storage::DataDirectory(), &holder, &whyNoLock)) {
    case engine::SaveFolderLock::Result::Held: break;
    case engine::SaveFolderLock::Result::TakenByAnother:
      return FailUsage("another game is running on the save folder '" + engine::Storage::DataDirectory() + "'" +
                       (holder.empty() ? std::string() : " (process " + holder + ")") +
                       "; close it first, or use --data-dir for a folder of its own");
    case engine::SaveFolderLock::Result::Unavailable: break;  // said in the log, once it is open
  }
  // Older builds kept the caches and the log with the saves; they move over once, before the
  // log opens at its new place.
  const engine::Xdg::MoveNotes moved = engine::Xdg::MoveOldFiles(
      engine::Storage::DataDirectory(), engine::Storage::CacheDirectory(), engine::Storage::StateDirectory());
  std::error_code ec;
  std::filesystem::create_directories(engine::Storage::StateDirectory(), ec);
  engine::LogSystem::OpenFile(engine::Storage::StateDirectory() + "/tovelin.log");
  // The log is kept across runs (a bug report wants the run before a crash as well), so each
  // run opens its part with the build and the time.
  engine::Debug::Log(std::string("tovelin ") + TOVELIN_VERSION + " started " + UtcNow());
  for (const std::string& what : moved.moved) engine::Debug::Log("Moved " + what);
  for (const std::string& what : moved.problems) engine::Debug::LogWarning(what);
  // An installed game reads its data beside its executable (said in the log, for bug reports).
  if (options_.resourcesDir.empty() || options_.assetsDir.empty()) {
    if (auto installed = InstalledDataDir()) engine::Debug::Log("Game data from " + *installed);
  }
  if (!saveLock_.held())
    engine::Debug::LogWarning("The save folder could not be locked (" + whyNoLock +
                              "); a second game on it would not be stopped");
  engine::Resources::SetRoot(options_.resourcesDir.empty() ? DefaultResourcesDir() : options_.resourcesDir);
  // A win the last run paid for but did not finish recording is recorded before anything
  // reads the progress.
  SavedRecords::CompletePendingWins();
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
  // A page's icons are the page's own (its manifest); a window there has none to show.
  if (!engine::page::kInPage) ShowWindowIcon(*sdl, options_.assetsDir.empty() ? DefaultAssetsDir() : options_.assetsDir);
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
  if constexpr (engine::page::kInPage) {
    // The page sizes the canvas, and full screen needs a player's gesture: nothing to restore.
    w.fullscreen = false;
    return w;
  }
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
  if (!window_ || engine::page::kInPage) return;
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
  // A player meets the bubble cards; the auto-player and scripted runs play on without them.
  BubbleIntro::enabled = !options_.autoplay && options_.inputScript.empty();
  const std::string scene = options_.scene.empty() ? "HomeScene" : options_.scene;
  if (options_.endless) {
    StartGame(e, GlobalData::GameMode::ENDLESS_MODE, 1);
  } else if (options_.level || scene == "GameScene") {
    StartGame(e, GlobalData::GameMode::PUZZLE_MODE, options_.level.value_or(1));
  } else {
    e.LoadSceneImmediately(scene);
  }

  // A page synthesises its sounds on the main thread, a whole clip at a time: the music alone
  // would hold the first screen's art back by a good part of a second. Sound cannot start
  // before the player's first touch anyway.
  if (engine::page::kInPage && window_) e.audio().clips().HoldSynthesis(true);

  hooks_ = MakeFireHooks();
  if (options_.autoplay) autoplayer_ = std::make_unique<tools::AutoPlayer>(options_.skill);
}

RunEnd GameRun::Loop() {
  engine::Engine& e = *engine_;
  for (;;) {
    if (options_.frames && e.frameCount() >= *options_.frames) return RunEnd::Frames;
    if (e.quitRequested()) return RunEnd::Quit;
    if (StopRequested()) {
      engine::Debug::Log("Signal " + std::to_string(StopSignal()) + ": saving and ending the run");
      return RunEnd::Quit;
    }
    if (window_ && !window_->focused()) {
      if (!window_->PollWhileSuspended(e)) return RunEnd::Quit;
      clock_.Restart(NowSeconds());
      continue;
    }
    const int due = window_ ? WaitForFrames() : 1;
    for (int i = 0; i < due; ++i)
      if (auto end = PlayFrame()) return *end;
  }
}

std::optional<RunEnd> GameRun::PlayFrame() {
  engine::Engine& e = *engine_;
  if (options_.frames && e.frameCount() >= *options_.frames) return RunEnd::Frames;
  if (e.quitRequested()) return RunEnd::Quit;
  StepFrame();
  if (HeadlessRunAtRest()) return RunEnd::Rest;
  return std::nullopt;
}

void GameRun::PageFrame() {
  if (finishing_) {
    FinishInPage();
    return;
  }
  std::optional<RunEnd> end;
  if (!window_) {
    const double until = NowSeconds() + kPageHeadlessSliceSeconds;
    do {
      end = PlayFrame();
    } while (!end && NowSeconds() < until);
  } else {
    // No pause on a lost focus here: the browser stops calling a hidden page by itself.
    const int due = clock_.Take(NowSeconds(), kPageCatchUp);
    for (int i = 0; i < due && !end; ++i) end = PlayFrame();
  }
  if (!end) return;
  ended_ = *end;
  finishing_ = true;
  finishDeadline_ = NowSeconds() + kScreenshotArtSeconds;
  engine::Debug::Log(std::string("The run ended (") + RunEndName(*end) + ")");
  FinishInPage();
}

void GameRun::FinishInPage() {
  // The page cannot block for the art a screenshot needs: it is asked for, and the
  // screenshot waits (frames go on being called, no game frame is played) until it is in.
  if (!options_.screenshot.empty() && NowSeconds() < finishDeadline_ &&
      !engine_->render().PrepareOffscreen(options_.windowWidth, options_.windowHeight))
    return;
#ifdef __EMSCRIPTEN__
  emscripten_cancel_main_loop();
#endif
  finishing_ = false;
  exitCode_ = WriteOutputs(*ended_);
  engine::page::Ended(exitCode_);
}

void GameRun::StepFrame() {
  engine::Engine& e = *engine_;
  script_.Feed(e, hooks_);
  if (autoplayer_) autoplayer_->Feed(e);
  const auto stepStart = std::chrono::steady_clock::now();
  e.Step();
  if (window_ && firstFrameLogged_) {
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - stepStart).count();
    if (ms > longestStepMs_) {
      longestStepMs_ = ms;
      longestStepFrame_ = e.frameCount();
    }
    if (ms > kSlowStepMs) ++slowSteps_;
  }
  if (!firstFrameLogged_) {
    firstFrameLogged_ = true;
    auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - startTime_).count();
    engine::Debug::Log("First frame after " + std::to_string(static_cast<int>(ms)) + " ms");
  }
  // Complete: the frame on the screen lacks none of its art (a headless run shows none).
  if (!firstCompleteFrame_ && (!window_ || e.render().ShowsCompleteFrame())) {
    firstCompleteFrame_ = true;
    if constexpr (engine::page::kInPage) {
      // In a page the art comes from the browser a few frames after the first: this is the
      // start a player sees.
      auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - startTime_).count();
      engine::Debug::Log("First complete frame after " + std::to_string(static_cast<int>(ms)) + " ms (frame " +
                         std::to_string(e.frameCount()) + ", " + std::to_string(e.render().art().stats().rasterised) +
                         " pictures drawn by the browser)");
    }
    engine::page::FirstFrame();
    if constexpr (engine::page::kInPage) e.audio().clips().HoldSynthesis(false);
  }
}

bool GameRun::HeadlessRunAtRest() {
  if (!options_.headless || options_.frames) return false;
  // The auto-player alone ends the run with its level; with a script, the script leads.
  if (autoplayer_ && script_.empty()) return autoplayer_->done(*engine_);
  // A fire or press that cannot act while the game rests never will (the game is over or
  // paused, the control is not on the screen), and the rest of the script waits behind it.
  const bool blocked = script_.NextEventBlocked(hooks_);
  if ((script_.finished() || blocked) && GameAtRest(restLookup_)) {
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

int GameRun::WaitForFrames() {
  // Fixed 60 Hz: sleep until the next tick (vsync may already have waited).
  for (;;) {
    const double now = NowSeconds();
    if (const int due = clock_.Take(now, kDesktopCatchUp)) return due;
    // The whole wait, fraction of a millisecond included: a wait cut to whole milliseconds
    // left the last one spinning on the clock, most of a still screen's CPU.
    std::this_thread::sleep_for(std::chrono::duration<double>(clock_.SecondsToNext(now)));
  }
}

int GameRun::WriteOutputs(RunEnd ended) {
  RememberWindow();
  if (window_ && longestStepFrame_ > 0)
    engine::Debug::Log("Longest frame step " + std::to_string(static_cast<int>(longestStepMs_ + 0.5)) + " ms (frame " +
                       std::to_string(longestStepFrame_) + "), " + std::to_string(slowSteps_) + " over " +
                       std::to_string(static_cast<int>(kSlowStepMs)) + " ms");
  int rc = 0;
  progressSaved_ = SavedRecords::SaveBeforeExit();
  if (!progressSaved_) {
    const std::string why = SavedRecords::SaveProblem().value_or("a save failed");
    std::fprintf(stderr, "tovelin: this run's progress could not be saved (%s); see the log\n", why.c_str());
    rc = 1;
  }
  if (!options_.screenshot.empty() &&
      !engine_->render().SaveScreenshot(options_.screenshot, options_.windowWidth, options_.windowHeight)) {
    std::fprintf(stderr, "tovelin: could not write the screenshot '%s'\n", options_.screenshot.c_str());
    rc = 1;
  }
  if (!options_.report.empty() && !WriteText(options_.report, RunReportJson(*engine_, ended, progressSaved_))) {
    std::fprintf(stderr, "tovelin: could not write the report '%s'\n", options_.report.c_str());
    rc = 1;
  }
  return rc;
}

}  // namespace app

#ifdef __EMSCRIPTEN__
// For the web page: the run's report for the state at the moment of the call, the text
// --report would write ("ended" null while the game plays). Good until the next call. Kept in
// this file because a linker takes from the app library only what is referenced.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tovelin_report_json(void) {
  static std::string text;
  const app::GameRun* run = app::GameRun::current();
  text = run ? run->ReportNow() : std::string("null\n");
  return text.c_str();
}
#endif
