#pragma once
// Plays puzzle levels with the auto-player, one game per headless `tovelin` process, many
// processes at a time. Each game gets its own data directory so no two share saved progress.
#include <string>
#include <vector>

#include "tools/autoplay/Skill.h"

namespace levelreport {

struct RunPlan {
  std::string game;          // path of the tovelin program
  std::string resources;     // passed on as --resources when not empty
  std::vector<int> levels;   // levels to play
  int firstSeed = 1;         // seeds firstSeed .. firstSeed + seeds - 1 for every level
  int seeds = 40;
  // The players: every level and seed is played once by each, as --skill tells the game.
  std::vector<tools::Skill> players = {tools::Skill::Expert()};
  int jobs = 1;              // processes at a time (at least 1)
  int timeoutSeconds = 180;  // a game still running after this is killed and counted failed
};

struct RunResult {
  int level = 0;
  int seed = 0;
  int player = 0;         // index into the plan's players
  bool finished = false;  // the process ended cleanly and wrote a readable report
  bool won = false;
  int score = 0;
  int shotsFired = 0;
  int shotsAllowed = 0;
  std::string error;  // why the run has no result, when !finished
};

// Every (level, player, seed) of the plan, in plan order (levels, then players, then seeds). Blocks until all
// games have ended. `progress` (may be empty) is called after each game, from worker threads
// but never two at a time.
class LevelRuns {
 public:
  using Progress = void (*)(int done, int total);
  static std::vector<RunResult> PlayAll(const RunPlan& plan, Progress progress = nullptr);

  // Reads one game's --report JSON text into `out` (level and seed are left alone). False
  // with out.error set when the text is not a report with the keys the table needs.
  static bool ReadReport(const std::string& json, RunResult& out);
};

}  // namespace levelreport
