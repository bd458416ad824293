#include "app/GameHooks.h"

#include "board/Bubble.h"
#include "engine/core/Engine.h"
#include "gameplay/GameSceneController.h"
#include "gameplay/GameplayController.h"
#include "tools/autoplay/AutoPlayer.h"

namespace app {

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
  if (gc->gamePaused) return true;  // frozen until resumed
  return gc->gameStarted && gc->_flyingBubbles.empty() && gc->KillList.empty() && gc->DropList.empty() &&
         gc->_loadedBubble && !gc->_loadedBubble->isMoving;
}

bool PlayStopped() {
  GameplayController* gc = GameplayController::Find();
  return gc && (gc->gameEnded || gc->gamePaused);
}

}  // namespace app
