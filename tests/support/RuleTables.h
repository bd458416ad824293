// SPDX-License-Identifier: MIT
#pragma once
// Writes the four rule tables of a fixture into <resourceRoot>/MapData/: one row per level
// 1..levels with the squirrels, shots and star scores `rulesFor(level)` gives, and 15 rows of
// score rules.
#include <array>
#include <functional>
#include <string>

namespace testing_support {

struct LevelRuleRow {
  int squirrels = 99;
  int shots = 30;
  std::array<int, 3> stars{1000, 2000, 3000};
};

struct ScoreRuleColumns {
  std::function<int(int)> combo;  // column 1 of row k
  std::function<int(int)> fall;   // column 2 of row k
};

void WriteRuleTables(const std::string& resourceRoot, int levels,
                     const std::function<LevelRuleRow(int level)>& rulesFor, const ScoreRuleColumns& score);

}  // namespace testing_support
