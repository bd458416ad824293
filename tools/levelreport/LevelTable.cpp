// SPDX-License-Identifier: MIT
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
  const size_t i =
      std::min(values.size() - 1, static_cast<size_t>(std::floor(share * static_cast<double>(values.size()))));
  return values[i];
}

}  // namespace

std::map<int, std::string> ParseIdeas(const std::string& text) {
  std::map<int, std::string> ideas;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;
    int level = 0;
    try {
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
    if (id >= 3001 && id <= 3010) {
      colours.insert(id - 3000);
      changing = true;
    } else if (id > 100) {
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

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

void Summarise(const std::vector<RunResult>& games, LevelRow& row) {
  std::vector<double> used, scores, wonScores;
  row.runs = row.wins = row.failed = 0;
  row.starRuns = {};
  for (const RunResult& g : games) {
    if (g.level != row.level) continue;
    if (!g.finished) {
      ++row.failed;
      continue;
    }
    ++row.runs;
    if (g.shotsAllowed > 0) row.shots = g.shotsAllowed;
    used.push_back(g.shotsAllowed > 0 ? static_cast<double>(g.shotsFired) / g.shotsAllowed : 1.0);
    scores.push_back(g.score);
    if (!g.won) continue;
    ++row.wins;
    wonScores.push_back(g.score);
    ++row.starRuns[0];
    if (g.score >= row.stars[1]) ++row.starRuns[1];
    if (g.score >= row.stars[2]) ++row.starRuns[2];
  }
  row.medianShotsUsed = Median(used);
  row.medianScore = static_cast<int>(std::lround(Median(scores)));
  row.suggested = {Floor50(Median(wonScores)), Floor50(Quantile(wonScores, 0.8))};
}

std::string MarkdownTable(const std::vector<LevelRow>& rows) {
  std::string out =
      "| level | idea | colours | kinds | shots | win rate | median shots used | median score | star scores |\n"
      "|---:|---|---:|---|---:|---:|---:|---:|---|\n";
  for (const LevelRow& r : rows) {
    out += fmt::format("| {} | {} | {} | {} | {} | {}/{} | {:.0f} % | {} | {} / {} / {} |\n", r.level, r.idea,
                       r.colours, r.kinds.empty() ? "-" : r.kinds, r.shots, r.wins, r.runs + r.failed,
                       100.0 * r.medianShotsUsed, r.medianScore, r.stars[0], r.stars[1], r.stars[2]);
  }
  return out;
}

std::vector<std::string> CurveMisses(const std::vector<LevelRow>& rows) {
  std::vector<std::string> misses;
  const LevelRow* before = nullptr;
  for (const LevelRow& r : rows) {
    const int games = r.runs + r.failed;
    if (r.failed > 0)
      misses.push_back(fmt::format("level {}: {} of {} games gave no result", r.level, r.failed, games));
    if (games == 0 || r.wins * 10 < games * 8)
      misses.push_back(fmt::format("level {}: won {} of {} (at least 80 % wanted)", r.level, r.wins, games));
    const double used = 100.0 * r.medianShotsUsed;
    if (r.level == 1 && std::fabs(used - 100.0 / 3.0) > 12)
      misses.push_back(fmt::format("level 1: {:.0f} % of the shots used (about a third wanted)", used));
    if (r.level == 50 && std::fabs(used - 75.0) > 12)
      misses.push_back(fmt::format("level 50: {:.0f} % of the shots used (about three quarters wanted)", used));
    if (r.level > 10 && used < 35)
      misses.push_back(fmt::format("level {}: a walkover, {:.0f} % of the shots used", r.level, used));
    if (before && before->level == r.level - 1 && used - 100.0 * before->medianShotsUsed > 15)
      misses.push_back(fmt::format("level {}: {:.0f} % of the shots used, a spike over level {} ({:.0f} %)", r.level,
                                   used, before->level, 100.0 * before->medianShotsUsed));
    before = &r;
  }
  return misses;
}

}  // namespace levelreport
