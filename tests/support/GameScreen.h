// SPDX-License-Identifier: MIT
#pragma once
// Opens the game's own screen in a test, as the app opens it: the content's screens known to
// the engine, the mode and level chosen, "GameScene" loaded with its creation steps run at
// once. The level's rule tables and layout come from the resource root set at the time.
#include "data/GlobalData.h"

namespace engine {
class Engine;
}
class GameplayController;
class GameSceneController;

namespace testing_support {

struct GameScreen {
  GameplayController* controller = nullptr;  // null when the screen failed to build
  GameSceneController* controls = nullptr;
};

GameScreen OpenGameScreen(engine::Engine& engine, int level, GlobalData::GameMode mode = GlobalData::PUZZLE_MODE);

}  // namespace testing_support
