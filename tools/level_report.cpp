// SPDX-License-Identifier: MIT
// level_report: plays every puzzle level with the auto-player over many seeds, as an expert and
// as a human-like player, in parallel; prints the level table (Markdown) and the curve's
// misses, and draws the curve as a PNG.
//
//   level_report [--levels 1-50] [--first-seed 1] [--seeds 40] [--expert SKILL] [--human SKILL|none]
//                [--jobs N] [--png level_curve.png] [--csv FILE] [--game PATH] [--resources DIR] [--check]
#include <fmt/format.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "data/GlobalData.h"
#include "data/MapData.h"
#include "engine/platform/Log.h"
#include "engine/platform/Storage.h"
#include "tools/levelreport/CurveChart.h"
#include "tools/levelreport/LevelRuns.h"
#include "tools/levelreport/LevelTable.h"
#include "tools/autoplay/Skill.h"

namespace {

// Goes to stdout for --help and to stderr after the message of a bad command line. The defaults
// named here are text only: the values that apply are set at the top of main and in RunPlan, so a
// change there needs the same change here.
constexpr const char* kUsage =
    "Usage: level_report [options]\n"
    "\n"
    "Plays puzzle levels headless with the auto-player, one game per process, as an expert and\n"
    "as a human-like player, and reports win rates, shots used and scores per level, each\n"
    "rate and median with its 95 % band.\n"
    "\n"
    "  --levels A-B      levels to play (default 1-50; a single number plays one level)\n"
    "  --first-seed N    the first seed (default 1)\n"
    "  --seeds N         games per level and player, seeds N0..N0+N-1 (default 40)\n"
    "  --expert SKILL    the measuring player (default expert; see tovelin --help, --skill)\n"
    "  --human SKILL     the second player (default human), or none\n"
    "  --jobs N          games at a time (default: the machine's cores)\n"
    "  --png FILE        where to draw the curve (default level_curve.png)\n"
    "  --csv FILE        also write one line per game: level,player,seed,won,score,shotsFired,shotsAllowed\n"
    "  --game PATH       the tovelin program (default: the one beside this tool)\n"
    "  --resources DIR   level and rule tables (default: the shipped resources)\n"
    "  --check           exit with status 1 when the curve misses a goal\n";

// Succeeds only when the whole text is one number: "12x" stops short of the end and fails, as do
// "", " 12" and "+12", while "-3" passes, so callers check the range themselves. `out` may already
// hold 12 after "12x" has failed.
bool ParseInt(const std::string& s, int& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

// "7" gives a = b = 7 and "3-8" gives 3 and 8. The text is split at its first dash, so "-3" has an
// empty first half and fails. The order and bounds of the two ends are left to the caller.
bool ParseRange(const std::string& s, int& a, int& b) {
  const size_t dash = s.find('-');
  if (dash == std::string::npos) return ParseInt(s, a) && (b = a, true);
  return ParseInt(s.substr(0, dash), a) && ParseInt(s.substr(dash + 1), b);
}

// Returns the status so that main can end with `return Usage(...)`. Status 2 marks a bad command
// line; 1 is kept for a run that failed or a curve that missed under --check.
int Usage(const std::string& message) {
  std::fprintf(stderr, "level_report: %s\n\n%s", message.c_str(), kUsage);
  return 2;
}

// Follows the kernel's link to the running binary, so the result depends neither on the current
// directory nor on how the tool was called. When the link cannot be read, the bare name is
// returned and the access check in main looks for it in the current directory.
std::string BesideThisProgram(const std::string& name) {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? name : (self.parent_path() / name).string();
}

// The carriage return makes each call overwrite the text of the one before; the newline comes when
// `done` reaches `total`.
void ShowProgress(int done, int total) {
  std::fprintf(stderr, "\rplayed %d of %d games", done, total);
  if (done == total) std::fputc('\n', stderr);
}

}  // namespace

int main(int argc, char** argv) {
  levelreport::RunPlan plan;
  plan.game = BesideThisProgram("tovelin");
  // hardware_concurrency may return 0 when the count is unknown, and the plan needs at least one
  // job.
  plan.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  int first = 1, last = 50;
  std::string png = "level_curve.png", csv;
  bool check = false;
  tools::Skill expert = tools::Skill::Expert();
  std::optional<tools::Skill> human = tools::Skill::HumanLike();
  std::vector<std::string> args(argv + 1, argv + argc);
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument as the option's value and moves `i` past it, so the loop does not
    // read it as an option. With nothing left it returns false and leaves `out` alone. `a` stays
    // valid because the list is never resized.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (a == "--check") {
      check = true;
    } else if (a == "--levels") {
      // The order of the tests matters: the bounds are looked at only once both ends have been
      // parsed.
      if (!value(v) || !ParseRange(v, first, last) || first < 1 || last > 50 || first > last)
        return Usage("--levels wants A-B within 1-50");
    } else if (a == "--first-seed") {
      // This cap and the one on --seeds keep the last seed within an int: 1000000000 + 100000 is
      // well under 2147483647, so the sums in PlayAll and in the printed range cannot overflow.
      if (!value(v) || !ParseInt(v, plan.firstSeed) || plan.firstSeed < 0 || plan.firstSeed > 1000000000)
        return Usage("--first-seed wants a number from 0 to 1000000000");
    } else if (a == "--expert" || a == "--human") {
      std::string error;
      if (!value(v)) return Usage(a + " wants a skill");
      // "none" is a word of this option, not a skill, so it has to be caught before Skill::Parse
      // sees it. When --human is given more than once, the last one counts.
      if (a == "--human" && v == "none") {
        human.reset();
        continue;
      }
      std::optional<tools::Skill> skill = tools::Skill::Parse(v, error);
      if (!skill) return Usage(a + ": " + error);
      // Two plain assignments: a ?: between a Skill and an optional<Skill> would yield a
      // temporary optional, and the chosen skill would be dropped.
      if (a == "--expert")
        expert = *skill;
      else
        human = *skill;
    } else if (a == "--seeds") {
      if (!value(v) || !ParseInt(v, plan.seeds) || plan.seeds < 1 || plan.seeds > 100000)
        return Usage("--seeds wants a number from 1 to 100000");
    } else if (a == "--jobs") {
      if (!value(v) || !ParseInt(v, plan.jobs) || plan.jobs < 1) return Usage("--jobs wants a number of 1 or more");
    } else if (a == "--png") {
      if (!value(png)) return Usage("--png wants a file");
    } else if (a == "--csv") {
      if (!value(csv)) return Usage("--csv wants a file");
    } else if (a == "--game") {
      if (!value(plan.game)) return Usage("--game wants a path");
    } else if (a == "--resources") {
      if (!value(plan.resources)) return Usage("--resources wants a directory");
    } else {
      return Usage("unknown option '" + a + "'");
    }
  }
  // The order fixes the player numbers: 0 is the expert, 1 the human-like player. Summarise and
  // the CSV output rely on it, so a new player may only go after these two.
  plan.players = {expert};
  if (human) plan.players.push_back(*human);
  // Checked before any work starts, so a wrong path gives one message instead of one failed game
  // for each seed.
  if (access(plan.game.c_str(), X_OK) != 0) return Usage("cannot run the game '" + plan.game + "' (see --game)");

  engine::LogSystem::SetStderrLevel(engine::LogLevel::Error);
  // Run from a build folder, the tool reads the tables of its source tree, as the game does.
  engine::Resources::SetRoot(plan.resources.empty() ? std::string(TOVELIN_SOURCE_DIR) + "/resources" : plan.resources);
  // Needs the resource root set above, and fills the star table that the loop below reads.
  if (!GlobalData::LoadLevelData()) {
    std::fprintf(stderr, "level_report: the rule tables in '%s' cannot be read\n", engine::Resources::Root().c_str());
    return 1;
  }
  // The ideas are optional: without the text the map is empty and the idea column stays blank.
  const std::map<int, std::string> ideas =
      levelreport::ParseIdeas(engine::Resources::LoadText("level_ideas").value_or(""));

  std::vector<levelreport::LevelRow> rows;
  for (int level = first; level <= last; ++level) {
    // The plan's levels and the table rows are filled by the same loop, so both run in ascending
    // level order, which the chart's axis and the neighbour comparisons in CurveMisses need.
    plan.levels.push_back(level);
    levelreport::LevelRow row;
    row.level = level;
    if (auto it = ideas.find(level); it != ideas.end()) row.idea = it->second;
    MapData map;
    // A level whose map does not load is still played and listed; only its colours and kinds keep
    // their defaults.
    if (map.LoadData(level)) levelreport::DescribeLayout(map, row);
    // Entry 0 is the number of shots, entries 1 to 3 the scores for one, two and three stars. The
    // shots are a first value, which Summarise replaces by what the games themselves report.
    if (auto it = GlobalData::StarTarget.find(level); it != GlobalData::StarTarget.end()) {
      row.shots = it->second[0];
      row.stars = {it->second[1], it->second[2], it->second[3]};
    }
    rows.push_back(row);
  }

  // A progress line for a person at a terminal; logs and pipes get only the table.
  const std::vector<levelreport::RunResult> games =
      levelreport::LevelRuns::PlayAll(plan, isatty(STDERR_FILENO) ? ShowProgress : nullptr);
  // Needs the level and star scores put into the row above, because won games are counted against
  // those scores.
  for (levelreport::LevelRow& row : rows) levelreport::Summarise(games, row);

  std::fputs(levelreport::MarkdownTable(rows).c_str(), stdout);
  // Both ends are inclusive: first seed 1 with 40 games prints "Seeds 1-40".
  std::printf("\nSeeds %d-%d, %d games a level for each player; expert: %s", plan.firstSeed,
              plan.firstSeed + plan.seeds - 1, plan.seeds, expert.ToString().c_str());
  if (human) std::printf("; human-like: %s", human->ToString().c_str());
  std::printf(".\nBands are 95 %%: Wilson for the win rates, order statistics for the median. Star scores are\n"
              "one / two / three stars.\n");
  std::printf("Stars the expert's wins suggest (two at the median, three for the best fifth):");
  // Each entry reads level:two-star/three-star, as in "7:12000/15500".
  for (const levelreport::LevelRow& r : rows)
    std::printf(" %d:%d/%d", r.level, r.expert.suggested[0], r.expert.suggested[1]);
  std::printf("\n");
  // Names each game without a result, so that it can be played again by its level and seed.
  for (const levelreport::RunResult& g : games)
    if (!g.finished) std::printf("level %d player %d seed %d: %s\n", g.level, g.player, g.seed, g.error.c_str());
  const std::vector<std::string> misses = levelreport::CurveMisses(rows);
  if (misses.empty()) std::printf("Curve: every goal holds.\n");
  for (const std::string& m : misses) std::printf("Curve miss: %s\n", m.c_str());

  // The won column is 1 for a win, 0 for a loss and -1 for a game without a result, whose score
  // and shots are then 0 and should not be averaged.
  if (!csv.empty()) {
    std::ofstream out(csv);
    out << "level,player,seed,won,score,shotsFired,shotsAllowed\n";
    for (const levelreport::RunResult& g : games)
      out << fmt::format("{},{},{},{},{},{},{}\n", g.level, g.player == 0 ? "expert" : "human", g.seed,
                         g.finished ? (g.won ? 1 : 0) : -1, g.score, g.shotsFired, g.shotsAllowed);
  }
  // Drawn last, so a picture that cannot be written costs neither the table nor the CSV, though
  // the status is still 1.
  if (!levelreport::DrawCurve(rows, png)) {
    std::fprintf(stderr, "level_report: could not draw '%s'\n", png.c_str());
    return 1;
  }
  std::printf("Curve drawn in %s\n", png.c_str());
  // Misses change the status only under --check. Games without a result count too, since
  // CurveMisses lists them.
  return check && !misses.empty() ? 1 : 0;
}
