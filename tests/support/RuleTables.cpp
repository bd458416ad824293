// SPDX-License-Identifier: MIT
#include "tests/support/RuleTables.h"

#include <filesystem>
#include <fstream>

namespace testing_support {
namespace {
// Builds the tab-separated tables as strings in memory, then writes each file in one go, replacing
// an older one and making its folder if needed. The callbacks all run before the first write, so
// one that throws leaves the existing files untouched.
void Write(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}
}  // namespace

void WriteRuleTables(const std::string& resourceRoot, int levels,
                     const std::function<LevelRuleRow(int level)>& rulesFor, const ScoreRuleColumns& score) {
  std::string aim, stars, five, rules;
  for (int level = 1; level <= levels; ++level) {
    // Called once per level in rising order, so the three level tables agree even if the callback
    // keeps state.
    const LevelRuleRow r = rulesFor(level);
    const std::string l = std::to_string(level);
    // For level 3 the default row gives 3, 0, 99, 0, 0, 0.
    aim += l + "\t0\t" + std::to_string(r.squirrels) + "\t0\t0\t0\n";
    stars += l + "\t" + std::to_string(r.shots) + "\t" + std::to_string(r.stars[0]) + "\t" +
             std::to_string(r.stars[1]) + "\t" + std::to_string(r.stars[2]) + "\n";
    five += l + "\t1\t2\t3\t4\t5\n";
  }
  for (int k = 0; k < 15; ++k)
    rules += std::to_string(k) + "\t" + std::to_string(score.combo(k)) + "\t" + std::to_string(score.fall(k)) + "\n";
  const std::string dir = resourceRoot + "/MapData/";
  Write(dir + "config_aim_data.txt", aim);
  Write(dir + "config_star_evaluate_data.txt", stars);
  Write(dir + "pre_five_bubble_data.txt", five);
  Write(dir + "ScoreRulesData.txt", rules);
}

}  // namespace testing_support
