// SPDX-License-Identifier: MIT
#include "data/GlobalData.h"

#include <optional>
#include <string>

#include "data/MyUtilities.h"
#include "engine/platform/Log.h"

std::map<int, int> GlobalData::LevelRequire;
std::map<int, std::array<int, 4>> GlobalData::StarTarget;
std::map<int, std::array<int, 5>> GlobalData::PreBubble;
IntTable GlobalData::PointReward(GlobalData::SCORE_RULE_ROWS, 3);
bool GlobalData::DataLoaded = false;
GlobalData::GameMode GlobalData::gameMode = GlobalData::PUZZLE_MODE;
int GlobalData::Level = 1;

int GlobalData::LevelShots(int level) {
  const auto it = StarTarget.find(level);
  if (it == StarTarget.end()) return -1;
  return it->second[0] + (level >= EXTRA_SHOTS_FROM_LEVEL ? EXTRA_SHOTS : 0);
}

int GlobalData::LevelSquirrels(int level) {
  const auto it = LevelRequire.find(level);
  return it == LevelRequire.end() ? -1 : it->second;
}

int GlobalData::GetCurrentLevel() { return Level; }
void GlobalData::SetCurrentLevel(int lvl) { Level = lvl; }

namespace {

// Every playable level needs a row; a gap would hand the game screen zeros.
void ReportMissingLevels(const char* table, int rows) {
  if (rows < GlobalData::LEVEL_COUNT) {
    engine::Debug::LogError(std::string("GlobalData: ") + table + " has rows for levels 1-" + std::to_string(rows) +
                            " only; " + std::to_string(GlobalData::LEVEL_COUNT) + " are playable");
  }
}

// Keeps the cells of column `col` of a table within [lo, hi], one log line per cell moved. A
// typo (-1 for an unreadable field, a sign too many, a digit too many) must not crash the
// victory sequence or overflow the arithmetic that uses the value.
void ClampColumn(IntTable& table, const char* resource, int col, int lo, int hi, const char* what) {
  for (int r = 0; r < table.rows(); ++r) {
    int& cell = table.at(r, col);
    if (cell >= lo && cell <= hi) continue;
    const int used = cell < lo ? lo : hi;
    engine::Debug::LogError(std::string("GlobalData: ") + resource + " row " + std::to_string(r) + " (line " +
                            std::to_string(r + 1) + "), column " + std::to_string(col) + ": " + what + " " +
                            std::to_string(cell) + " is out of range " + std::to_string(lo) + ".." +
                            std::to_string(hi) + "; " + std::to_string(used) + " used");
    cell = used;
  }
}

}  // namespace

bool GlobalData::LoadLevelData() {
  if (DataLoaded) return true;
  // All four tables are read before any is stored, so a failed load changes nothing.
  std::optional<IntTable> aim = MyUtilities::ParseFile("MapData/config_aim_data", 6);
  std::optional<IntTable> star = MyUtilities::ParseFile("MapData/config_star_evaluate_data", 5);
  std::optional<IntTable> pre = MyUtilities::ParseFile("MapData/pre_five_bubble_data", 6);
  std::optional<IntTable> score = MyUtilities::ParseFile("MapData/ScoreRulesData", 3);
  if (!aim || !star || !pre || !score) {
    engine::Debug::LogError("GlobalData::LoadLevelData() stopped: a rule table is missing");
    return false;
  }
  ReportMissingLevels("config_aim_data", aim->rows());
  ReportMissingLevels("config_star_evaluate_data", star->rows());
  ReportMissingLevels("pre_five_bubble_data", pre->rows());

  ClampColumn(*aim, "MapData/config_aim_data", 2, 0, MAX_SQUIRRELS, "squirrel count");
  ClampColumn(*star, "MapData/config_star_evaluate_data", 1, 0, MAX_SHOTS, "shot count");
  for (int c = 2; c <= 4; ++c)
    ClampColumn(*star, "MapData/config_star_evaluate_data", c, 0, MAX_STAR_SCORE, "star score");
  for (int c = 1; c <= 2; ++c) ClampColumn(*score, "MapData/ScoreRulesData", c, 0, MAX_POINT_REWARD, "reward");

  for (int r = 0; r < aim->rows(); ++r) LevelRequire[r + 1] = aim->at(r, 2);
  for (int r = 0; r < star->rows(); ++r) {
    StarTarget[r + 1] = {star->at(r, 1), star->at(r, 2), star->at(r, 3), star->at(r, 4)};
  }
  for (int r = 0; r < pre->rows(); ++r) {
    PreBubble[r + 1] = {pre->at(r, 1), pre->at(r, 2), pre->at(r, 3), pre->at(r, 4), pre->at(r, 5)};
  }
  // Score lookups index rows 0..14; a short table is padded with zeros rather than read past.
  if (score->rows() < SCORE_RULE_ROWS) {
    engine::Debug::LogError("GlobalData: ScoreRulesData has " + std::to_string(score->rows()) + " rows; " +
                            std::to_string(SCORE_RULE_ROWS) + " are needed, the rest read as 0");
    score->GrowTo(SCORE_RULE_ROWS);
  }
  PointReward = std::move(*score);
  DataLoaded = true;
  return true;
}

void GlobalData::ResetForTests() {
  LevelRequire.clear();
  StarTarget.clear();
  PreBubble.clear();
  PointReward = IntTable(SCORE_RULE_ROWS, 3);
  DataLoaded = false;
  gameMode = PUZZLE_MODE;
  Level = 1;
}
