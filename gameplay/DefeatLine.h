// SPDX-License-Identifier: MIT
#pragma once
// What the lose panel says, from how close the player came: the squirrels rescued out of those
// the level asks for (puzzle mode), or what ended the endless game and the stage it reached.
#include <string>

struct DefeatLine {
  std::string title;
  std::string hint;

  static DefeatLine Puzzle(int rescued, int required);
  // `crossedLine`: the mass stayed below the danger line until its timer ran out; else the
  // game ran out of bubbles to play.
  static DefeatLine Endless(int stage, bool crossedLine);
};
