// SPDX-License-Identifier: MIT
#pragma once
// Registers every screen of the game with the engine ("GameScene", and the menus once they
// exist). Scenes are built by name from the builders in content/.
namespace engine {
class Engine;
}

namespace content {

void RegisterScenes(engine::Engine& engine);

// Whether this build's game screen can play endless mode (its board comes with a later part
// of the game); the command line refuses --endless until it can.
bool HasEndlessMode();

}  // namespace content
