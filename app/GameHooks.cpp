#include "app/GameHooks.h"

#include <cmath>

#include <fmt/format.h>

#include "board/Bubble.h"
#include "board/IBubbleBoard.h"
#include "data/GlobalData.h"
#include "engine/core/Engine.h"
#include "gameplay/GameSceneController.h"
#include "gameplay/GameplayController.h"
#include "tools/autoplay/AutoPlayer.h"

namespace app {
namespace {

std::string Escape(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '"' || c == '\\') out.push_back('\\');
    if (static_cast<unsigned char>(c) < 0x20) continue;
    out.push_back(c);
  }
  return out;
}

}  // namespace

FireHooks MakeFireHooks() {
  FireHooks hooks;
  hooks.ready = [] {
    GameplayController* gc = GameplayController::Find();
    return gc && gc->gameStarted && !gc->gameEnded && !gc->gamePaused && gc->_loadedBubble &&
           !gc->_loadedBubble->isMoving;
  };
  hooks.aimPoint = [](float degrees) -> std::optional<engine::Vec2> {
    GameplayController* gc = GameplayController::Find();
    return gc ? tools::AimPoint(*gc, degrees) : std::nullopt;
  };
  return hooks;
}

bool GameAtRest() {
  GameplayController* gc = GameplayController::Find();
  if (!gc) return true;
  if (gc->gameEnded) {
    GameSceneController* gsc = gc->gameSceneController.get();
    return gsc && ((gsc->WinMenu && gsc->WinMenu->activeSelf()) || (gsc->LoseMenu && gsc->LoseMenu->activeSelf()));
  }
  return gc->gameStarted && !gc->gamePaused && gc->_flyingBubbles.empty() && gc->KillList.empty() &&
         gc->DropList.empty() && gc->_loadedBubble && !gc->_loadedBubble->isMoving;
}

std::string RunReportJson(engine::Engine& engine) {
  GameplayController* gc = GameplayController::Find();
  const bool endless = GlobalData::gameMode == GlobalData::GameMode::ENDLESS_MODE;
  std::string state = "none";
  int bubbles = 0;
  engine::Vec3 launcher;
  if (gc) {
    state = !gc->gameEnded ? (gc->gameStarted ? "live" : "opening") : (gc->gameResult == 1 ? "won" : "lost");
    if (gc->gamePaused && !gc->gameEnded) state = "paused";
    if (gc->_bubbleBoard) {
      if (auto* list = gc->_bubbleBoard->getBubbleList())
        for (const auto& b : *list)
          if (b) ++bubbles;
    }
    if (gc->LoadedPosition) launcher = gc->LoadedPosition->position();
  }
  return fmt::format(
      "{{\n"
      "  \"frames\": {},\n"
      "  \"scene\": \"{}\",\n"
      "  \"mode\": \"{}\",\n"
      "  \"level\": {},\n"
      "  \"score\": {},\n"
      "  \"rescuedSquirrels\": {},\n"
      "  \"requiredSquirrels\": {},\n"
      "  \"shotsLeft\": {},\n"
      "  \"shotsFired\": {},\n"
      "  \"shotsAllowed\": {},\n"
      "  \"bubblesOnBoard\": {},\n"
      "  \"state\": \"{}\",\n"
      "  \"launcher\": [{:.4f}, {:.4f}, {:.4f}]\n"
      "}}\n",
      engine.frameCount(), Escape(engine.activeScene()), endless ? "endless" : "puzzle", GlobalData::GetCurrentLevel(),
      gc ? gc->CurrentScore : 0, gc ? gc->CurrentSquirrel : 0, gc ? gc->RequiredSquirrel : 0,
      gc ? gc->ShotsLeft() : 0, gc ? gc->shotsFired : 0, gc ? gc->shotsAllowed : 0, bubbles, state, launcher.x, launcher.y, launcher.z);
}

}  // namespace app
