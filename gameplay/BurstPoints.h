// SPDX-License-Identifier: MIT
#pragma once
// What one processing pass paid for, where it happened: the controller tells its listener once
// for the bubbles a pass bursts and once for those it drops, as their sequences start.
#include "engine/core/Math.h"

struct BurstPoints {
  engine::Vec3 at;  // the middle of the bubbles, in the world
  int points = 0;   // what they pay: the pass's reward and their own points as they go
  int combo = 0;    // bursting shots in a row, this one included (0 for a fall)
  bool fall = false;
};
