// SPDX-License-Identifier: MIT
#pragma once
// The board's rule book as a table of one-shot cases on small fixture levels: the layout, the
// shot and where it lands, and what the processing pass hands the controller. The rules test
// lands each shot on its cell; the shot predictor's test fires at these layouts.
#include <string>
#include <utility>
#include <vector>

namespace boardtest {

using CellList = std::vector<std::pair<int, int>>;

struct RuleCase {
  const char* what;
  std::vector<std::string> rows;  // as for BoardTest::WriteLevel (row 0 first, startWithLeft)
  int shotId;
  int shotX, shotY;
  int passes;
  CellList burst;   // kill list, in order
  CellList fallen;  // drop list, in order
  int comboAfter;   // the combo count is 2 before the shot
  bool bulletFlag;  // needUpdateBullet
  int score;        // added at once (combo and fall rewards)
  int squirrels;
  CellList remaining;  // the board list afterwards, any order
};

const std::vector<RuleCase>& RuleCases();

}  // namespace boardtest
