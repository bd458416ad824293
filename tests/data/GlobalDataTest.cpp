// SPDX-License-Identifier: MIT
// The process-wide rule tables: start state, loading by level number, idempotence, failures.
#include <gtest/gtest.h>

#include "data/GlobalData.h"
#include "engine/platform/Log.h"
#include "tests/data/DataTestEnv.h"

namespace {

// Loads small rule tables from the fixture's temporary resource root through
// GlobalData::LoadLevelData and compares the static tables and the log with what the files held.
// The tables are process-wide, so these tests rely on the fixture forgetting them around each
// test; otherwise one load would make the next return at once. WriteRuleTables lays down a valid
// set, and a test then replaces or removes a file to reach its case.
class GlobalDataTables : public datatest::DataTestEnv {
 protected:
  // Writes all four tables that a load needs, with two levels in the per-level ones. The 9s in the
  // aim table are filler: only its column 2, counted from zero, is compared.
  void WriteRuleTables(int scoreRows = 15) {
    WriteResource("MapData/config_aim_data", "1\t9\t2\t9\t9\t9\n2\t9\t3\t9\t9\t9\n");
    WriteResource("MapData/config_star_evaluate_data", "1\t30\t1000\t2000\t3000\n2\t25\t1500\t2500\t4000\n");
    WriteResource("MapData/pre_five_bubble_data", "1\t1\t2\t3\t4\t5\n2\t6\t7\t8\t9\t10\n");
    std::string score;
    // Each cell tells its place: row 14 holds 14, 1400 and 140.
    for (int k = 0; k < scoreRows; ++k) {
      score += std::to_string(k) + "\t" + std::to_string(100 * k) + "\t" + std::to_string(10 * k) + "\n";
    }
    WriteResource("MapData/ScoreRulesData", score);
  }
};

TEST_F(GlobalDataTables, StartState) {
  EXPECT_EQ(GlobalData::GetCurrentLevel(), 1);
  EXPECT_EQ(GlobalData::gameMode, GlobalData::PUZZLE_MODE);
  EXPECT_FALSE(GlobalData::DataLoaded);
  // The reward table has its 15 by 3 shape before any load, while the per-level maps start empty.
  EXPECT_EQ(GlobalData::PointReward, IntTable(15, 3));
  EXPECT_TRUE(GlobalData::LevelRequire.empty());
  EXPECT_EQ(static_cast<int>(GlobalData::ENDLESS_MODE), 1);
  EXPECT_EQ(GlobalData::ENDLESS_TARGET_EACHLEVEL, 200000);
  EXPECT_EQ(GlobalData::LEVELUP_RATE, 6);
  EXPECT_FALSE(GlobalData::REDUCED_VERSION);
}

TEST_F(GlobalDataTables, RowRHoldsLevelRPlusOneAndASecondLoadChangesNothing) {
  WriteRuleTables();
  ASSERT_TRUE(GlobalData::LoadLevelData());
  EXPECT_TRUE(GlobalData::DataLoaded);
  EXPECT_EQ(GlobalData::LevelRequire, (std::map<int, int>{{1, 2}, {2, 3}}));
  // The file's second line, row 1, lands under level 2 without its leading level cell.
  EXPECT_EQ(GlobalData::StarTarget[2], (std::array<int, 4>{25, 1500, 2500, 4000}));
  EXPECT_EQ(GlobalData::PreBubble[2], (std::array<int, 5>{6, 7, 8, 9, 10}));
  EXPECT_EQ(GlobalData::PointReward.rows(), 15);
  EXPECT_EQ(GlobalData::PointReward.at(14, 1), 1400);
  EXPECT_EQ(GlobalData::PointReward.at(3, 2), 30);

  // The tables on disk change, but the second load returns at once.
  WriteResource("MapData/config_aim_data", "1\t9\t7\t9\t9\t9\n");
  // These are copies, not references, so the comparison below is with the first load's values. A
  // real reload would give level 1 the count 7 and drop level 2.
  const auto require = GlobalData::LevelRequire;
  const auto stars = GlobalData::StarTarget;
  const IntTable score = GlobalData::PointReward;
  ASSERT_TRUE(GlobalData::LoadLevelData());
  EXPECT_EQ(GlobalData::LevelRequire, require);
  EXPECT_EQ(GlobalData::StarTarget, stars);
  EXPECT_EQ(GlobalData::PointReward, score);
}

TEST_F(GlobalDataTables, MissingTableChangesNothingAndALaterLoadCanSucceed) {
  WriteRuleTables();
  // The other three tables stay valid, so the empty maps below show that a failed load keeps
  // nothing of what it could read.
  std::filesystem::remove(TempRoot() + "/res/MapData/pre_five_bubble_data.txt");
  engine::LogCapture log;
  EXPECT_FALSE(GlobalData::LoadLevelData());
  EXPECT_FALSE(GlobalData::DataLoaded);
  EXPECT_TRUE(GlobalData::LevelRequire.empty());
  EXPECT_TRUE(GlobalData::StarTarget.empty());
  EXPECT_EQ(GlobalData::PointReward, IntTable(15, 3));
  EXPECT_TRUE(log.Contains("pre_five_bubble_data"));

  // No reset comes between the two loads: the failed one must leave DataLoaded false, or this one
  // would return at once.
  WriteRuleTables();
  EXPECT_TRUE(GlobalData::LoadLevelData());
}

TEST_F(GlobalDataTables, ShortScoreTableIsPaddedToFifteenRows) {
  WriteRuleTables(10);
  engine::LogCapture log;
  ASSERT_TRUE(GlobalData::LoadLevelData());
  EXPECT_EQ(GlobalData::PointReward.rows(), 15);
  // Row 9 is the last one from the file; rows 10 to 14 are padding and read as 0.
  EXPECT_EQ(GlobalData::PointReward.at(9, 1), 900);
  EXPECT_EQ(GlobalData::PointReward.at(14, 2), 0);
  EXPECT_TRUE(log.Contains("ScoreRulesData has 10 rows"));
}

TEST_F(GlobalDataTables, CellsOutOfTheirRangeAreMovedToItsEndWithOneLineEach) {
  WriteRuleTables();
  // Level 2: squirrels -3, shots -5, a two-star score too big to add to; level 3: shots that
  // do not read (-1) and more than int can hold after the late-level extra.
  WriteResource("MapData/config_aim_data", "1\t9\t2\t9\t9\t9\n2\t9\t-3\t9\t9\t9\n3\t9\t1\t9\t9\t9\n");
  // The third line's shot cell is a 3 followed by the letter O, so it does not read as a number
  // and is reported as -1.
  WriteResource("MapData/config_star_evaluate_data",
                "1\t30\t1000\t2000\t3000\n2\t-5\t1500\t2147483647\t4000\n3\t3O\t1\t2\t2147483647\n");
  std::string score;
  // Only row 4 has a bad column 1, but all 15 rows overflow in column 2.
  for (int k = 0; k < 15; ++k) score += std::to_string(k) + "\t" + (k == 4 ? "-1" : "400") + "\t2147483647\n";
  WriteResource("MapData/ScoreRulesData", score);
  engine::LogCapture log;
  ASSERT_TRUE(GlobalData::LoadLevelData());

  EXPECT_EQ(GlobalData::LevelRequire[2], 0);
  EXPECT_EQ(GlobalData::StarTarget[1], (std::array<int, 4>{30, 1000, 2000, 3000}));
  EXPECT_EQ(GlobalData::StarTarget[2], (std::array<int, 4>{0, 1500, GlobalData::MAX_STAR_SCORE, 4000}));
  EXPECT_EQ(GlobalData::StarTarget[3], (std::array<int, 4>{0, 1, 2, GlobalData::MAX_STAR_SCORE}));
  EXPECT_EQ(GlobalData::PointReward.at(4, 1), 0);
  EXPECT_EQ(GlobalData::PointReward.at(9, 2), GlobalData::MAX_POINT_REWARD);
  EXPECT_TRUE(
      log.Contains("MapData/config_star_evaluate_data row 1 (line 2), column 1: shot count -5 is out of range "
                   "0..9999; 0 used"));
  EXPECT_TRUE(log.Contains("MapData/config_star_evaluate_data row 2 (line 3), column 1: shot count -1"));
  EXPECT_TRUE(log.Contains("MapData/config_aim_data row 1 (line 2), column 2: squirrel count -3"));
  EXPECT_TRUE(log.Contains("MapData/ScoreRulesData row 4 (line 5), column 1: reward -1"));
  // In order: level 2's squirrels, its shots, its two-star score, level 3's shots and last score,
  // the -1 reward, and 15 oversized rewards, 21 lines in all.
  EXPECT_EQ(log.Count("out of range"), 1 + 1 + 1 + 2 + 1 + 15);
}

TEST_F(GlobalDataTables, LevelAndModeAreSetDirectly) {
  GlobalData::SetCurrentLevel(12);
  GlobalData::gameMode = GlobalData::ENDLESS_MODE;
  EXPECT_EQ(GlobalData::GetCurrentLevel(), 12);
  // The reset must undo both the level and the mode, as neither came from a file.
  GlobalData::ResetForTests();
  EXPECT_EQ(GlobalData::GetCurrentLevel(), 1);
  EXPECT_EQ(GlobalData::gameMode, GlobalData::PUZZLE_MODE);
}

}  // namespace
