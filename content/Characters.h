// SPDX-License-Identifier: MIT
#pragma once
// The ten playable characters beside the launcher, all hidden: the controller shows the one
// the player chose. Each is a body with its throwing arm on a pivot at the shoulder, and an
// animation player with "Idle", "Player-Throw" and "Victory".
#include <array>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace content::characters {

// In "select" order: squirrel, pig, cow, chick, duck, fox, goat, horse, jackrabbit, sheep.
// The objects are named as the controller's fields (PlayerSquirrel, playerpig, ...).
std::array<engine::GameObject*, 10> Build(engine::GameObject& parent);

// Character k's pictures, and where its arm picture's top-left corner sits in the body
// picture (art units, y down) when the arm hangs at rest: for portraits of the whole figure.
std::string BodyArt(int k);
std::string ArmArt(int k);
engine::Vec2 ArmTopLeftInBody(int k);

// One character k (in "select" order), shown, standing with its feet at `feet` under `parent`
// at `scale`: the same rig and animations, for the menus.
engine::GameObject* Make(engine::GameObject& parent, int k, engine::Vec3 feet, float scale);

}  // namespace content::characters
