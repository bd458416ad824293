// SPDX-License-Identifier: MIT
#pragma once
// One run of the game from a parsed command line, in the order it happens: check the data
// folders, read the input
// script, open the data directory and the log, open the window (or the headless backend),
// build the engine and its first screen, step the frame loop until the run ends, then write
// the screenshot and the report.
//
// The frame loop has two faces over the same frames (PlayFrame): on the desktop Run() blocks
// in a loop paced by a FrameClock; in a web page the browser calls PageFrame once per display
// refresh, which plays the frames then due, and Run() never returns. A run in a page must
// therefore live on the heap for as long as the page.
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "app/FrameClock.h"
#include "app/GameHooks.h"

#include "app/InputScript.h"
#include "app/Options.h"
#include "app/RunReport.h"
#include "engine/backend/SdlBackend.h"
#include "engine/platform/SaveFolderLock.h"

namespace engine {
class Backend;
class Engine;
class SdlBackend;
}  // namespace engine

namespace tools {
class AutoPlayer;
}

namespace app {

class GameRun {
 public:
  // `startTime` is when the process began, for the first-frame log line.
  GameRun(const Options& options, std::chrono::steady_clock::time_point startTime);
  ~GameRun();
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;

  // Runs once and returns the process exit code: 2 for input that cannot be used (endless
  // mode not built, an unreadable or malformed script, a resources or assets folder without
  // what it must hold, a data directory that cannot be made, a save folder another game
  // holds, a window run with no display), 1 when no window opens, the screenshot or report cannot be written or the
  // progress cannot be saved at the end, else 0 (also when a signal or the close button ends it).
  int Run();

  // The run the process is playing (null before Run has started it).
  static GameRun* current() { return current_; }
  // The run's report (RunReportJson) for the state at this moment; "ended" is null while the
  // frame loop runs.
  std::string ReportNow() const;

 private:
  // Each step returns an exit code when the run must stop there.
  std::optional<int> CheckFolders();
  std::optional<int> LoadInput();
  std::optional<int> OpenStorage();
  std::optional<int> OpenBackend();
  void OpenFirstScreen();
  RunEnd Loop();
  // One frame and what ended the run, if it has ended (by --frames, a quit, or at rest).
  std::optional<RunEnd> PlayFrame();
  // The page's face: the frames due at this refresh; after the end, the screenshot's wait.
  void PageFrame();
  void FinishInPage();
  int WriteOutputs(RunEnd ended);
  // The window as the player left it last time (size, place, full screen), unless the
  // command line says otherwise; and saving it at the end of a run.
  engine::WindowOptions RememberedWindow() const;
  void RememberWindow();

  // One frame: this frame's scripted or auto-played input, then the engine step.
  void StepFrame();
  // A headless run without --frames has nothing more to do.
  bool HeadlessRunAtRest();
  // Holds a window run to 60 frames a second: sleeps until a frame is due; how many are.
  int WaitForFrames();

  Options options_;
  std::chrono::steady_clock::time_point startTime_;
  InputScript script_;
  std::unique_ptr<engine::Backend> backend_;  // until the engine takes it
  engine::SdlBackend* window_ = nullptr;      // the backend, when it is a window
  std::unique_ptr<engine::Engine> engine_;
  FireHooks hooks_;
  std::unique_ptr<tools::AutoPlayer> autoplayer_;
  bool firstFrameLogged_ = false;
  RestLookup restLookup_;
  // The window's frame steps after the first (game frame and drawing), for the log at exit.
  double longestStepMs_ = 0;
  long long longestStepFrame_ = 0;
  int slowSteps_ = 0;  // over kSlowStepMs
  static constexpr double kSlowStepMs = 25;
  bool firstCompleteFrame_ = false;
  int restFrames_ = 0;
  engine::SaveFolderLock saveLock_;
  bool progressSaved_ = true;
  FrameClock clock_;
  std::optional<RunEnd> ended_;
  bool finishing_ = false;
  double finishDeadline_ = 0.0;
  int exitCode_ = 0;

  static GameRun* current_;
};

}  // namespace app
