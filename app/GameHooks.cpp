// SPDX-License-Identifier: MIT
#include "app/GameHooks.h"

#include <cmath>
#include <string>

#include "board/Bubble.h"
#include "content/Operations.h"
#include "data/GlobalData.h"
#include "engine/core/Engine.h"
#include "engine/render/Controls.h"
#include "gameplay/GameSceneController.h"
#include "gameplay/GameplayController.h"
#include "menus/HomeScene.h"
#include "menus/LevelSelectController.h"
#include "gameplay/BubbleIntro.h"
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
  // Needs neither engine nor scene, so a script can be checked while it is parsed, before the
  // engine is built.
  hooks.knownOperation = [](const std::string& operation) { return content::ops::IsKnown(operation); };
  hooks.pressPoint = [](const std::string& operation) -> std::optional<engine::Vec2> {
    engine::Engine* e = engine::Engine::Current();
    return e ? engine::PressPointOf(*e, operation) : std::nullopt;
  };
  return hooks;
}

bool GameAtRest(RestLookup& screens) {
  engine::Engine* e = engine::Engine::Current();
  if (!e) return true;
  // A walk of the whole tree (asked every frame of a scripted run, and the game screen's tree
  // is large) only when its shape changed since the last look.
  if (screens.engine != e || screens.version != e->treeVersion()) {
    screens.engine = e;
    screens.version = e->treeVersion();
    screens.home = e->FindObjectOfType<HomeScene>(true);
    screens.map = screens.home ? nullptr : e->FindObjectOfType<LevelSelectController>(true);
  }
  if (const HomeScene* home = screens.home) return home->menuShown();
  if (const LevelSelectController* map = screens.map)
    return !map->loading() && map->FinishedPositioning && map->FinishedMoveSquirrelIcon &&
           !map->needShowPlayDialog && std::fabs(map->velocity) < 1e-3f &&
           !(map->Loading && map->Loading->activeSelf());
  GameplayController* gc = GameplayController::Find();
  if (!gc) return true;
  if (gc->gameEnded) {
    GameSceneController* gsc = gc->gameSceneController.get();
    auto shown = [](const engine::Ref<engine::GameObject>& panel) { return panel && panel->activeSelf(); };
    return gsc && (shown(gsc->WinMenu) || shown(gsc->LoseMenu) || shown(gsc->EndlessWinMenu));
  }
  if (gc->gamePaused) return true;  // frozen until resumed
  if (BubbleIntro::Waiting()) return true;  // a bubble card waits for a press
  // The endless mass sinks on its own: live endless play is never at rest.
  if (GlobalData::gameMode == GlobalData::ENDLESS_MODE) return false;
  return gc->gameStarted && gc->FlyingBubbles().empty() && gc->KillList.empty() && gc->DropList.empty() &&
         gc->_loadedBubble && !gc->_loadedBubble->isMoving;
}

}  // namespace app
