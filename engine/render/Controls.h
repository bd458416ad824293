// SPDX-License-Identifier: MIT
#pragma once
// Finding a control by the operation it performs, as scripts and tests press them: a UIButton
// or WorldButton whose `operation` is the name, shown (active in the tree and enabled) and
// started (it reads presses from its next frame), interactable, with its centre inside the viewport, and reached by a
// press at its centre (nothing drawn over it takes the press there).
#include <optional>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

class Engine;

// The drawable pixel to press for the control bound to `operation`, or none while no such
// control can be pressed. The first one found wins when several are.
std::optional<Vec2> PressPointOf(Engine& engine, std::string_view operation);

}  // namespace engine
