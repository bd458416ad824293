// SPDX-License-Identifier: MIT
#pragma once
// The level report's table: what each level is (its idea, colours, kinds, shots, star scores)
// beside what the auto-player did with it (win rate, median share of the shots used, median
// score), and the checks of the difficulty curve.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "tools/levelreport/LevelRuns.h"

class MapData;

namespace levelreport {

struct LevelRow {
  int level = 0;
  std::string idea;
  int colours = 0;
  std::string kinds;           // the special kinds the layout holds, comma separated
  int shots = 0;               // shots allowed, extras included
  std::array<int, 3> stars{};  // one-, two- and three-star scores of the rule table
  int runs = 0;                // games that finished
  int wins = 0;
  int failed = 0;                  // games with no result (crashed, hung, no report)
  double medianShotsUsed = 0;      // median of shotsFired / shotsAllowed over the finished games
  int medianScore = 0;             // median score over the finished games
  std::array<int, 3> starRuns{};   // finished games that reached one, two, three stars
  std::array<int, 2> suggested{};  // two and three stars as the runs suggest: median, best fifth

  double winRate() const { return runs > 0 ? static_cast<double>(wins) / runs : 0.0; }
};

// "1<TAB>idea" lines (blank lines and lines starting with '#' are skipped).
std::map<int, std::string> ParseIdeas(const std::string& text);

// Colour count and special kinds of a loaded layout.
void DescribeLayout(const MapData& map, LevelRow& row);

// Fills the run columns of `row` from the games of its level.
void Summarise(const std::vector<RunResult>& games, LevelRow& row);

// The median of the values (the mean of the middle two for an even count); 0 when empty.
double Median(std::vector<double> values);

// The table as Markdown, one line per level.
std::string MarkdownTable(const std::vector<LevelRow>& rows);

// The curve's goals, each miss as one line ("level 12: won 7 of 10"); empty when all hold:
// every level won in at least 80 % of its games; the median share of shots used near a third
// on level 1 and near three quarters on level 50 (within 12 points), never more than 15 points
// above the level before, and no walkover (under 35 %) after level 10.
std::vector<std::string> CurveMisses(const std::vector<LevelRow>& rows);

}  // namespace levelreport
