/*
 * Builds the rows of the level report and judges them. ParseIdeas and DescribeLayout supply what
 * is known before play, Summarise adds the figures of the games, and MarkdownTable and CurveMisses
 * only read the finished rows. Summarise needs the level and star scores in the row already, and
 * takes player 0 as the expert and player 1 as the human-like one. Games without a result stay out
 * of the medians but count as not won in the win rates.
 */
#include "tools/levelreport/LevelTable.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>

#include "data/BubbleIds.h"
#include "data/MapData.h"

namespace levelreport {
namespace {

// Rounds down to a multiple of 50, the step the star tables use.
int Floor50(double v) { return static_cast<int>(std::floor(v / 50.0)) * 50; }

// The value below which `share` of the sorted values lie (nearest rank).
double Quantile(std::vector<double> values, double share) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  // With 10 values and a share of 0.8 this is index 8, the ninth smallest, with one value above
  // it. The upper limit keeps a share of 1 inside the list.
  const size_t i =
      std::min(values.size() - 1, static_cast<size_t>(std::floor(share * static_cast<double>(values.size()))));
  return values[i];
}

}  // namespace

// Expects a level number, a tab and the idea on each line. Blank lines, lines starting with # and
// lines without a tab are skipped; when a level appears twice, the later line wins.
std::map<int, std::string> ParseIdeas(const std::string& text) {
  std::map<int, std::string> ideas;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    // getline leaves the carriage return of Windows line ends, which would otherwise land in the
    // table.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;
    int level = 0;
    try {
      // Throws when the text does not start with a number or the number is too large; such a line
      // is skipped and the rest still read.
      level = std::stoi(line.substr(0, tab));
    } catch (...) { continue; }
    ideas[level] = line.substr(tab + 1);
  }
  return ideas;
}

void DescribeLayout(const MapData& map, LevelRow& row) {
  std::set<int> colours;
  bool squirrel = false, frozen = false, blank = false, changing = false;
  bool iron = false, thunder = false, anchor = false, plasma = false, random = false;
  for (const BubbleEntry& e : map.BubbleData) {
    const int id = e.id;
    if (BubbleIds::IsColour(id)) colours.insert(id);
    // Has to be tested before the general case below: 3005 means colour 5 here, but would be split
    // there into colour 30 and kind 5.
    if (id >= 3001 && id <= 3010) {
      colours.insert(id - 3000);
      changing = true;
    } else if (id > 100) {
      // The hundreds hold the colour and the last two digits the kind: 305 is colour 3 with kind
      // 5. The set counts a colour once, however many bubbles have it.
      colours.insert(id / 100);
      squirrel |= id % 100 == BubbleIds::kSpecialRingSquirrel;
      blank |= id % 100 == BubbleIds::kSpecialBlank;
      frozen |= id % 100 == BubbleIds::kSpecialFrozen;
    }
    iron |= id == BubbleIds::kIron;
    thunder |= id == BubbleIds::kThunder;
    anchor |= id == BubbleIds::kAnchor;
    plasma |= id == BubbleIds::kPlasma;
    random |= id == BubbleIds::kRandomColour;
  }
  row.colours = static_cast<int>(colours.size());
  std::string kinds;
  // Joins the names with commas; the order of the calls below is the order in the table, whatever
  // the order on the map.
  auto add = [&](bool has, const char* name) {
    if (!has) return;
    if (!kinds.empty()) kinds += ", ";
    kinds += name;
  };
  add(squirrel, "squirrel");
  add(frozen, "frozen");
  add(iron, "iron");
  add(anchor, "anchor");
  add(thunder, "thunder");
  add(plasma, "plasma");
  add(changing, "changing");
  add(blank, "blank");
  add(random, "random");
  row.kinds = kinds;
}

// Sorts its own copy. An even count takes the mean of the middle two, so 1, 2, 4, 9 gives 3; an
// empty list gives 0.
double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

namespace {

void SummarisePlayer(const std::vector<RunResult>& games, int level, int player, const std::array<int, 3>& stars,
                     int& shots, PlayerFigures& f) {
  std::vector<double> used, scores, wonScores;
  // Starts from zero, so summarising a row again does not add to the old counts.
  f = PlayerFigures{};
  for (const RunResult& g : games) {
    if (g.level != level || g.player != player) continue;
    if (!g.finished) {
      ++f.failed;
      continue;
    }
    ++f.runs;
    // `shots` belongs to the row and both players write it: the last game that reports an
    // allowance decides, and without one the value from the star table stays.
    if (g.shotsAllowed > 0) shots = g.shotsAllowed;
    // 12 shots of 30 count as 0.4. Without an allowance the game counts as having used everything,
    // which avoids dividing by zero. Lost games are included here and in `scores`, but not in
    // `wonScores`.
    used.push_back(g.shotsAllowed > 0 ? static_cast<double>(g.shotsFired) / g.shotsAllowed : 1.0);
    scores.push_back(g.score);
    if (!g.won) continue;
    ++f.wins;
    wonScores.push_back(g.score);
    // A game counts under each threshold it reaches, so starRuns[0] includes the games with two
    // and three stars.
    for (int s = 0; s < 3; ++s)
      if (g.score >= stars[static_cast<size_t>(s)]) ++f.starRuns[static_cast<size_t>(s)];
  }
  // A game without a result counts as not won: 34 wins in 38 finished games with 2 failures are 34
  // of 40.
  f.winBand = WilsonBand(f.wins, f.runs + f.failed);
  f.medianShotsUsed = Median(used);
  f.usedBand = MedianBand(used);
  f.medianScore = static_cast<int>(std::lround(Median(scores)));
  // The two-star score is the median of the won games, the three-star score the one that about a
  // fifth of them reach, both rounded down to 50: 12345 becomes 12300. Without a win both are 0.
  f.suggested = {Floor50(Median(wonScores)), Floor50(Quantile(wonScores, 0.8))};
}

}  // namespace

void Summarise(const std::vector<RunResult>& games, LevelRow& row) {
  SummarisePlayer(games, row.level, 0, row.stars, row.shots, row.expert);
  SummarisePlayer(games, row.level, 1, row.stars, row.shots, row.human);
  // Looks at the games of all levels, not just this row's, so the flag is the same for each row
  // summarised from one run.
  row.hasHuman = std::any_of(games.begin(), games.end(), [&](const RunResult& g) { return g.player == 1; });
}

namespace {

std::string WinCell(const PlayerFigures& f) {
  return fmt::format("{}/{} ({:.0f}-{:.0f} %)", f.wins, f.runs + f.failed, 100 * f.winBand.low,
                     100 * f.winBand.high);
}

}  // namespace

std::string MarkdownTable(const std::vector<LevelRow>& rows) {
  // The extra column has to appear in the header, the alignment row and each data row alike, or
  // the Markdown table breaks.
  const bool human = std::any_of(rows.begin(), rows.end(), [](const LevelRow& r) { return r.hasHuman; });
  std::string out = "| level | idea | colours | kinds | shots | expert wins | expert shots used |";
  out += human ? " human-like wins |" : "";
  out += " median score | star scores |\n|---:|---|---:|---|---:|---:|---:|";
  out += human ? "---:|" : "";
  out += "---:|---|\n";
  for (const LevelRow& r : rows) {
    out += fmt::format("| {} | {} | {} | {} | {} | {} | {:.0f} % ({:.0f}-{:.0f}) |", r.level, r.idea, r.colours,
                       r.kinds.empty() ? "-" : r.kinds, r.shots, WinCell(r.expert), 100.0 * r.expert.medianShotsUsed,
                       100.0 * r.expert.usedBand.low, 100.0 * r.expert.usedBand.high);
    if (human) out += " " + (r.hasHuman ? WinCell(r.human) : std::string("-")) + " |";
    out += fmt::format(" {} | {} / {} / {} |\n", r.expert.medianScore, r.stars[0], r.stars[1], r.stars[2]);
  }
  return out;
}

// Returns one sentence for each goal missed, and an empty list when the curve meets them all. Rows
// must be in ascending order for the comparisons with the level before.
std::vector<std::string> CurveMisses(const std::vector<LevelRow>& rows) {
  std::vector<std::string> misses;
  const LevelRow* before = nullptr;
  for (const LevelRow& r : rows) {
    const PlayerFigures& e = r.expert;
    const int games = e.runs + e.failed;
    if (e.failed > 0 || r.human.failed > 0)
      misses.push_back(fmt::format("level {}: {} games gave no result", r.level, e.failed + r.human.failed));
    // Compares whole numbers to avoid rounding at the limit: 34 of 40 gives 3400 against 3400 and
    // passes, 33 gives 3300 and misses. A level without games is a miss too.
    if (games == 0 || e.wins * 100 < games * 85)
      misses.push_back(fmt::format("level {}: the expert won {} of {} (at least 85 % wanted)", r.level, e.wins, games));
    const double used = 100.0 * e.medianShotsUsed;
    // The first five levels may lie between about 25.3 % and 41.3 %, the last five below between
    // 67 % and 83 %.
    if (r.level <= 5 && std::fabs(used - 100.0 / 3.0) > 8)
      misses.push_back(fmt::format("level {}: {:.0f} % of the shots used (about a third wanted)", r.level, used));
    if (r.level >= 46 && std::fabs(used - 75.0) > 8)
      misses.push_back(
          fmt::format("level {}: {:.0f} % of the shots used (about three quarters wanted)", r.level, used));
    // Steps are judged only between consecutive levels, so neither the first row nor one after a
    // gap has a neighbour.
    const bool neighbour = before && before->level == r.level - 1;
    if (neighbour && std::fabs(used - 100.0 * before->expert.medianShotsUsed) > 10)
      misses.push_back(fmt::format("level {}: {:.0f} % of the shots used, a step of more than 10 points from level {} "
                                   "({:.0f} %)",
                                   r.level, used, before->level, 100.0 * before->expert.medianShotsUsed));
    if (r.hasHuman) {
      const double won = 100.0 * r.human.winRate();
      // Exactly 90 % is still a miss here, while the band at level 50 includes its limits of 38 %
      // and 62 %.
      if (r.level == 1 && won <= 90)
        misses.push_back(fmt::format("level 1: the human-like player won {:.0f} % (over 90 % wanted)", won));
      if (r.level == 50 && std::fabs(won - 50) > 12)
        misses.push_back(fmt::format("level 50: the human-like player won {:.0f} % (about half wanted)", won));
      // Works in one direction only: 60 % followed by 76 % is a miss, because a later level should
      // not be that much easier, but a fall of any size passes.
      if (neighbour && before->hasHuman && 100.0 * before->human.winRate() < won - 15)
        misses.push_back(fmt::format("level {}: the human-like player won {:.0f} %, more than 15 points over level {} "
                                     "({:.0f} %)",
                                     r.level, won, before->level, 100.0 * before->human.winRate()));
    }
    if (e.wins > 0 && r.stars[2] > 0) {  // a level with a star table
      // Shares of the won games, not of all games: 20 two-star games among 40 wins are 50 %. The
      // test above rules out a division by zero.
      const double two = 100.0 * e.starRuns[1] / e.wins, three = 100.0 * e.starRuns[2] / e.wins;
      if (e.starRuns[0] < e.wins)
        misses.push_back(fmt::format("level {}: {} won games scored under the one-star score {}", r.level,
                                     e.wins - e.starRuns[0], r.stars[0]));
      if (two < 30 || two > 70)
        misses.push_back(fmt::format("level {}: {:.0f} % of the expert's wins earned two stars (about half wanted)",
                                     r.level, two));
      if (three < 5 || three > 40)
        misses.push_back(fmt::format(
            "level {}: {:.0f} % of the expert's wins earned three stars (about a fifth wanted)", r.level, three));
    }
    // Set only after all comparisons, so that `before` still means the previous row while they
    // run.
    before = &r;
  }
  return misses;
}

}  // namespace levelreport
