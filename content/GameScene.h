// SPDX-License-Identifier: MIT
#pragma once
// Builds the game screen ("GameScene") for the current mode and level: the sound registry,
// the view and the play field, the characters, the HUD and the dialogs, and the screen's
// controllers with every reference they are set up with.
namespace engine {
class Engine;
}

namespace content {

void BuildGameScene(engine::Engine& engine);

}  // namespace content
