// SPDX-License-Identifier: MIT
#include "app/RunReport.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "app/ScreenReport.h"
#include "board/IBubbleBoard.h"
#include "board/endless/BubbleBoardEndless.h"
#include "data/GlobalData.h"
#include "data/SavedRecords.h"
#include "engine/core/Engine.h"
#include "engine/platform/Storage.h"
#include "gameplay/GameplayController.h"
#include "gameplay/LandingPreview.h"
#include "services/GooglePlayGamesManager.h"
#include "services/SdkManager.h"

namespace app {
namespace {

// Four decimals are plenty for a world position and keep the report readable; the float's
// own binary digits would otherwise show through the double.
double Rounded(float v) { return std::round(static_cast<double>(v) * 1e4) / 1e4; }

std::string GameState(const GameplayController* gc) {
  if (!gc) return "none";
  if (gc->gameEnded) return gc->gameResult == 1 ? "won" : "lost";
  if (gc->gamePaused) return "paused";
  return gc->gameStarted ? "live" : "opening";
}

int BubblesOnBoard(const GameplayController* gc) {
  int bubbles = 0;
  if (gc && gc->_bubbleBoard) {
    if (auto* list = gc->_bubbleBoard->getBubbleList())
      for (const auto& b : *list)
        if (b) ++bubbles;
  }
  return bubbles;
}

// The engine store is read only when there is one: a report never makes it.
bool EngineStoreExists() {
  std::error_code ec;
  return std::filesystem::exists(engine::Storage::DataDirectory() + "/engine-prefs.sqlite", ec);
}

}  // namespace

const char* RunEndName(RunEnd end) {
  switch (end) {
    case RunEnd::Frames: return "frames";
    case RunEnd::Rest: return "rest";
    case RunEnd::Quit: return "quit";
  }
  return "quit";
}

std::string RunReportJson(engine::Engine& engine, std::optional<RunEnd> ended, bool progressSaved) {
  GameplayController* gc = GameplayController::Find();
  engine::Vec3 launcher;
  if (gc && gc->parts.LoadedPosition) launcher = gc->parts.LoadedPosition->position();

  // Ordered, so the keys read in the order below rather than alphabetically.
  nlohmann::ordered_json report;
  report["frames"] = engine.frameCount();
  report["scene"] = engine.activeScene();
  report["mode"] = GlobalData::gameMode == GlobalData::GameMode::ENDLESS_MODE ? "endless" : "puzzle";
  report["level"] = GlobalData::GetCurrentLevel();
  report["score"] = gc ? gc->scoring.CurrentScore : 0;
  report["rescuedSquirrels"] = gc ? gc->scoring.CurrentSquirrel : 0;
  report["requiredSquirrels"] = gc ? gc->scoring.RequiredSquirrel : 0;
  // Endless supply has no end: its count only runs further below zero, so it reads -1.
  const bool endlessMode = GlobalData::gameMode == GlobalData::GameMode::ENDLESS_MODE;
  report["shotsLeft"] = !gc ? 0 : endlessMode ? -1 : gc->ShotsLeft();
  report["shotsFired"] = gc ? gc->shotsFired : 0;
  report["shotsAllowed"] = gc ? gc->shotsAllowed : 0;
  report["bubblesOnBoard"] = BubblesOnBoard(gc);
  report["state"] = GameState(gc);
  if (gc && gc->levelBroken()) report["levelError"] = true;  // the level could not be played at all
  report["launcher"] = {Rounded(launcher.x), Rounded(launcher.y), Rounded(launcher.z)};
  // The wallet as its owner holds it; null when the saved wallet could not be read.
  if (EngineStoreExists() && !SavedRecords::WalletKnown()) report["gems"] = nullptr;
  else report["gems"] = EngineStoreExists() ? SavedRecords::Wallet() : 0;
  report["character"] = EngineStoreExists() ? SavedRecords::SelectedCharacter() : 0;
  GooglePlayGamesManager* games = GooglePlayGamesManager::instance();
  report["leaderboardEntries"] = games ? games->EntryCount() : 0;
  AddScreenKeys(engine, report);
  if (ended) {
    report["ended"] = RunEndName(*ended);
  } else {
    report["ended"] = nullptr;
  }
  report["progressSaved"] = progressSaved;
  if (endlessMode) {
    auto* endless = gc ? dynamic_cast<BubbleBoardEndless*>(gc->_bubbleBoard.get()) : nullptr;
    report["stage"] = GlobalData::GetCurrentLevel();
    report["stageTarget"] = gc ? gc->scoring.EndlessTargetScore : 0;
    report["colours"] = endless ? endless->bubbleTypes : 0;
    report["danger"] = endless && endless->onWarning;
    // The timer runs a little past zero in the frame that loses the game; it reads 0 then.
    report["dangerTimer"] = Rounded(std::max(0.f, endless ? endless->dangerTimer : BubbleBoardEndless::DANGER_TIME));
  }
  // The aim while the guide is up (by any device), and the cell the landing ghost shows.
  if (gc && gc->_displayingArrow) report["aimAngle"] = Rounded(gc->aimDegrees);
  else report["aimAngle"] = nullptr;
  const LandingPreview* preview = engine::FindObjectOfType<LandingPreview>(true);
  if (preview && preview->shown()) report["preview"] = {preview->cell().x, preview->cell().y};
  else report["preview"] = nullptr;
  // Replace rather than throw on a stray non-UTF-8 byte: the report is written at exit and
  // must not take the run down with it.
  return report.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

}  // namespace app
