// SPDX-License-Identifier: MIT
#pragma once
// What the game screen shows at the play field's top edge: the tag that counts the squirrels
// still hanging above it, under the HUD.
namespace engine {
class GameObject;
}
class GameplayController;

namespace content::fieldtop {

// The tag (hidden) and its SquirrelsAboveMarker, on the HUD's canvas, reading `gc`.
void Build(engine::GameObject& hudCanvas, GameplayController& gc);

}  // namespace content::fieldtop
