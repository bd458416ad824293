// SPDX-License-Identifier: MIT
#pragma once
// The play field in world units, as every board and the flight of a shot see it. A bubble's
// centre is beyond a wall once it is closer than WallMargin (half a grid pitch) to it.
// BotLimit and TopLimit bound where a board keeps its lowest row and its top row.
#include "board/Bubble.h"

namespace PlayArea {

constexpr float LeftWall = -2.24f;
constexpr float RightWall = 2.2f;
constexpr float TopWall = 4.f;
constexpr float BotWall = -4.f;
constexpr float BotLimit = -0.2f;
constexpr float TopLimit = 3.f;
constexpr float WallMargin = Bubble::BUBBLE_RADIUS / 2;

}  // namespace PlayArea
