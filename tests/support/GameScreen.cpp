// SPDX-License-Identifier: MIT
#include "tests/support/GameScreen.h"

#include "content/Scenes.h"
#include "engine/core/Engine.h"
#include "gameplay/GameSceneController.h"
#include "gameplay/GameplayController.h"

namespace testing_support {

GameScreen OpenGameScreen(engine::Engine& engine, int level, GlobalData::GameMode mode) {
  if (!engine.HasScene("GameScene")) content::RegisterScenes(engine);
  GlobalData::gameMode = mode;
  GlobalData::SetCurrentLevel(level);
  engine.LoadSceneImmediately("GameScene");
  // The pause menu's controls may sit under an inactive panel.
  return {GameplayController::Find(), engine.FindObjectOfType<GameSceneController>(true)};
}

}  // namespace testing_support
