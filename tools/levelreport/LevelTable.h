#pragma once
// The level report's table: what each level is (its idea, colours, kinds, shots, star scores)
// beside what each player did with it (win rate and median share of the shots used, each with
// its 95 % band, median score), and the checks of the difficulty curve.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "tools/levelreport/Bands.h"
#include "tools/levelreport/LevelRuns.h"

class MapData;

namespace levelreport {

// One player's games of one level.
struct PlayerFigures {
  int runs = 0;  // games that finished
  int wins = 0;
  int failed = 0;                  // games with no result (crashed, hung, no report)
  Band winBand;                    // Wilson band of the win rate
  double medianShotsUsed = 0;      // median of shotsFired / shotsAllowed over the finished games
  Band usedBand;                   // order-statistic band of that median
  int medianScore = 0;             // median score over the finished games
  std::array<int, 3> starRuns{};   // won games that reached one, two, three stars
  std::array<int, 2> suggested{};  // two and three stars as the won games suggest: median, best fifth

  double winRate() const { return runs > 0 ? static_cast<double>(wins) / runs : 0.0; }
};

struct LevelRow {
  int level = 0;
  std::string idea;
  int colours = 0;
  std::string kinds;           // the special kinds the layout holds, comma separated
  int shots = 0;               // shots allowed, extras included
  std::array<int, 3> stars{};  // one-, two- and three-star scores of the rule table
  PlayerFigures expert;        // the plan's first player, the measuring stick
  PlayerFigures human;         // its second player, when it has one
  bool hasHuman = false;
};

// "1<TAB>idea" lines (blank lines and lines starting with '#' are skipped).
std::map<int, std::string> ParseIdeas(const std::string& text);

// Colour count and special kinds of a loaded layout.
void DescribeLayout(const MapData& map, LevelRow& row);

// Fills the run columns of `row` from the games of its level: player 0's into `expert`,
// player 1's (if any) into `human`.
void Summarise(const std::vector<RunResult>& games, LevelRow& row);

// The median of the values (the mean of the middle two for an even count); 0 when empty.
double Median(std::vector<double> values);

// The table as Markdown, one line per level.
std::string MarkdownTable(const std::vector<LevelRow>& rows);

// The curve's goals, each miss as one line ("level 12: the expert won 30 of 40"); empty when
// all hold:
// - the expert wins every level in at least 85 % of its games;
// - its median share of shots used is about a third (within 8 points) on levels 1-5 and about
//   three quarters on levels 46-50, with no step between neighbouring levels above 10 points;
// - the human-like player wins level 1 more than 90 % of the time and level 50 about half the
//   time (within 12 points), and no level's win rate lies more than 15 points under the next's;
// - stars: one-star scores no higher than the expert's lowest win, two stars for between 30 %
//   and 70 % of its won games, three for between 5 % and 40 %.
std::vector<std::string> CurveMisses(const std::vector<LevelRow>& rows);

}  // namespace levelreport
