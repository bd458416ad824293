// The process-wide rule tables: start state, loading by level number, idempotence, failures.
#include <gtest/gtest.h>

#include "data/GlobalData.h"
#include "engine/platform/Log.h"
#include "tests/data/DataTestEnv.h"

namespace {

class GlobalDataTables : public datatest::DataTestEnv {
 protected:
  void WriteRuleTables(int scoreRows = 15) {
    WriteResource("MapData/config_aim_data", "1\t9\t2\t9\t9\t9\n2\t9\t3\t9\t9\t9\n");
    WriteResource("MapData/config_star_evaluate_data", "1\t30\t1000\t2000\t3000\n2\t25\t1500\t2500\t4000\n");
    WriteResource("MapData/pre_five_bubble_data", "1\t1\t2\t3\t4\t5\n2\t6\t7\t8\t9\t10\n");
    std::string score;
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
  EXPECT_EQ(GlobalData::StarTarget[2], (std::array<int, 4>{25, 1500, 2500, 4000}));
  EXPECT_EQ(GlobalData::PreBubble[2], (std::array<int, 5>{6, 7, 8, 9, 10}));
  EXPECT_EQ(GlobalData::PointReward.rows(), 15);
  EXPECT_EQ(GlobalData::PointReward.at(14, 1), 1400);
  EXPECT_EQ(GlobalData::PointReward.at(3, 2), 30);

  // The tables on disk change, but the second load returns at once.
  WriteResource("MapData/config_aim_data", "1\t9\t7\t9\t9\t9\n");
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
  std::filesystem::remove(TempRoot() + "/res/MapData/pre_five_bubble_data.txt");
  engine::LogCapture log;
  EXPECT_FALSE(GlobalData::LoadLevelData());
  EXPECT_FALSE(GlobalData::DataLoaded);
  EXPECT_TRUE(GlobalData::LevelRequire.empty());
  EXPECT_TRUE(GlobalData::StarTarget.empty());
  EXPECT_EQ(GlobalData::PointReward, IntTable(15, 3));
  EXPECT_TRUE(log.Contains("pre_five_bubble_data"));

  WriteRuleTables();
  EXPECT_TRUE(GlobalData::LoadLevelData());
}

TEST_F(GlobalDataTables, ShortScoreTableIsPaddedToFifteenRows) {
  WriteRuleTables(10);
  engine::LogCapture log;
  ASSERT_TRUE(GlobalData::LoadLevelData());
  EXPECT_EQ(GlobalData::PointReward.rows(), 15);
  EXPECT_EQ(GlobalData::PointReward.at(9, 1), 900);
  EXPECT_EQ(GlobalData::PointReward.at(14, 2), 0);
  EXPECT_TRUE(log.Contains("ScoreRulesData has 10 rows"));
}

TEST_F(GlobalDataTables, LevelAndModeAreSetDirectly) {
  GlobalData::SetCurrentLevel(12);
  GlobalData::gameMode = GlobalData::ENDLESS_MODE;
  EXPECT_EQ(GlobalData::GetCurrentLevel(), 12);
  GlobalData::ResetForTests();
  EXPECT_EQ(GlobalData::GetCurrentLevel(), 1);
  EXPECT_EQ(GlobalData::gameMode, GlobalData::PUZZLE_MODE);
}

}  // namespace
