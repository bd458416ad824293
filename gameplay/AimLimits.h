// SPDX-License-Identifier: MIT
#pragma once
// The angles a shot can be aimed at, in degrees from the launcher (90 is straight up, larger
// is further left). Every way of aiming keeps to them: a press in the aiming area turns the
// guide to its angle held within them, the keys and the pad turn within them, and an input
// script's `fire` outside them is refused. The aiming area (built with the screen's content)
// reaches past both ends, so each limit can be pressed.
#include <algorithm>

struct AimLimits {
  static constexpr float kMinDegrees = 9.f;
  static constexpr float kMaxDegrees = 171.f;
  static float Clamp(float degrees) { return std::clamp(degrees, kMinDegrees, kMaxDegrees); }
};
