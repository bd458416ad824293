// SPDX-License-Identifier: MIT
#pragma once
// What the lose panel says, from how close the player came: the squirrels rescued out of those
// the level asks for (puzzle mode), or the stage reached (endless mode).
#include <string>

struct DefeatLine {
  std::string title;
  std::string hint;

  static DefeatLine Puzzle(int rescued, int required);
  static DefeatLine Endless(int stage);
};
