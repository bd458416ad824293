// SPDX-License-Identifier: MIT
#include "content/Scenes.h"

#include "content/GameScene.h"
#include "content/HomeScreen.h"
#include "content/LevelMap.h"
#include "engine/core/Engine.h"

namespace content {

// Ties three scene names to their builders; the level map's goes through a lambda that hands it
// the engine and nothing else.
void RegisterScenes(engine::Engine& engine) {
  engine.RegisterScene("HomeScene", BuildHomeScene);
  engine.RegisterScene("LevelSelect", [](engine::Engine& e) { BuildLevelSelect(e); });
  engine.RegisterScene("GameScene", BuildGameScene);
}

}  // namespace content
