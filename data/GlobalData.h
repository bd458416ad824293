// SPDX-License-Identifier: MIT
#pragma once
// Process-wide game state: the current level (or endless stage), the mode, and the per-level
// rule tables. Static only; not saved. Main thread only.
#include <array>
#include <map>

#include "data/IntTable.h"

class GlobalData {
 public:
  enum GameMode { PUZZLE_MODE = 0, ENDLESS_MODE = 1 };

  static constexpr int ENDLESS_TARGET_EACHLEVEL = 200000;
  static constexpr int LEVELUP_RATE = 6;
  static constexpr bool REDUCED_VERSION = false;
  static constexpr int LEVEL_COUNT = 50;
  static constexpr int SCORE_RULE_ROWS = 15;
  // What the rule tables may give; a cell outside is logged (file, row, column) and moved to
  // the nearest end at load. Far above anything a level needs, far below an overflow.
  static constexpr int MAX_SQUIRRELS = 9999;        // squirrels to rescue: 0..
  static constexpr int MAX_SHOTS = 9999;            // shots a level allows: 0..
  static constexpr int MAX_STAR_SCORE = 100000000;  // star scores: 0..
  static constexpr int MAX_POINT_REWARD = 1000000;  // score rules, columns 1 and 2: 0..

  // Level number -> squirrels to rescue ("MapData/config_aim_data", column 2).
  static std::map<int, int> LevelRequire;
  // Level number -> {shots allowed, one-star score, two-star score, three-star score}.
  static std::map<int, std::array<int, 4>> StarTarget;
  // Level number -> five values of "MapData/pre_five_bubble_data".
  static std::map<int, std::array<int, 5>> PreBubble;
  // Score rules [count, column]: 15 x 3 zeros until loaded. Column 1 of row k: reward of the
  // k-th combo in a row; column 2: points per bubble when k fall together / per shot left.
  static IntTable PointReward;
  static bool DataLoaded;
  static GameMode gameMode;

  // Puzzle levels from this one on give this many more shots than their table says.
  static constexpr int EXTRA_SHOTS_FROM_LEVEL = 40;
  static constexpr int EXTRA_SHOTS = 15;
  // The shots a puzzle level allows (its table's count, with the extra shots of the late
  // levels), or -1 when the tables do not know the level.
  static int LevelShots(int level);
  // The squirrels a puzzle level asks for, or -1 when the tables do not know the level.
  static int LevelSquirrels(int level);

  static int GetCurrentLevel();
  static void SetCurrentLevel(int lvl);

  // Loads the four rule tables once; later calls return at once. If a table cannot be read
  // nothing is changed, DataLoaded stays false and the error is logged. Returns DataLoaded.
  static bool LoadLevelData();

  // Back to the start state of a process (level 1, puzzle mode, empty tables, not loaded).
  static void ResetForTests();

 private:
  static int Level;
};
