// SPDX-License-Identifier: MIT
// The score's rules on their own, with a small reward table and no screen: what bursts, falls
// and the shots left pay, the combo upgrade, the last squirrel, the penalty, the star bar and
// the final score of a decided game.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <utility>

#include "data/IntTable.h"
#include "gameplay/ScoreModel.h"

namespace {

constexpr int kMax = std::numeric_limits<int>::max();

// Column 1: the combo reward (100 per step); column 2: per fallen bubble (10 + row * 10, so
// row 3 pays 40 and row 14 pays 150).
IntTable Rewards() {
  IntTable t(15, 3);
  for (int k = 0; k < 15; ++k) {
    t.at(k, 1) = 100 * k;
    t.at(k, 2) = 10 + 10 * k;
  }
  return t;
}

class ScoreModelTest : public ::testing::Test {
 protected:
  void SetUp() override { model.rewards = &table; }
  IntTable table = Rewards();
  ScoreModel model;
};

TEST_F(ScoreModelTest, BurstsAndFallsPayByTheTableAndFlatBeyondItsLastRow) {
  const struct {
    bool drop;
    int size, combo, before, points;
  } cases[] = {
      {false, 1, 1, 0, 100},
      {false, 1, 14, 0, 1400},
      {false, 1, 16, 0, 1400 + 2 * 2000},
      {true, 3, 0, 0, 3 * 40},
      {true, 14, 0, 0, 14 * 150},
      {true, 20, 0, 0, 14 * 150 + 6 * 1000},
      {true, 0, 0, 7, 0},
      {false, 1, 3, kMax - 100, 100},                           // tops out at the limit
      {true, std::numeric_limits<int>::max() / 2, 0, 0, kMax},  // a huge fall, no wrap
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << (c.drop ? "fall " : "combo ") << (c.drop ? c.size : c.combo));
    model.CurrentScore = c.before;
    model.ComboCount = c.combo;
    model.needUpdateStar = model.needUpdateHUD = false;
    model.GiveComboReward(c.drop, c.size);
    EXPECT_EQ(std::int64_t{model.CurrentScore} - c.before, c.points);
    EXPECT_TRUE(model.needUpdateStar);
    EXPECT_TRUE(model.needUpdateHUD);
  }

  // No table, or one too small for the row, pays nothing rather than reading outside it.
  IntTable small(2, 2);
  small.at(1, 1) = 5;
  const IntTable* tables[] = {nullptr, &small};
  for (const IntTable* t : tables) {
    model.rewards = t;
    model.CurrentScore = 0;
    model.ComboCount = 9;
    model.GiveComboReward(false, 1);
    model.GiveComboReward(true, 3);
    EXPECT_EQ(model.CurrentScore, 0);
  }
}

TEST_F(ScoreModelTest, EverySixthBurstingShotInARunUpgrades) {
  int upgrades = 0;
  for (int k : {1, 2, 3, 4, 5}) upgrades += model.SetComboCount(k);
  EXPECT_EQ(upgrades, 0);
  EXPECT_TRUE(model.SetComboCount(6));
  EXPECT_FALSE(model.SetComboCount(7));
  EXPECT_FALSE(model.SetComboCount(0));  // a shot that bursts nothing
  EXPECT_TRUE(model.SetComboCount(12));
  EXPECT_EQ(model.ComboCount, 12);
}

TEST_F(ScoreModelTest, TheLastRequiredSquirrelDropsTheBoardInPuzzlePlayOnly) {
  model.RequiredSquirrel = 2;
  EXPECT_FALSE(model.IncreaseSquirrel(GlobalData::PUZZLE_MODE));
  EXPECT_TRUE(model.IncreaseSquirrel(GlobalData::PUZZLE_MODE));
  EXPECT_TRUE(model.IncreaseSquirrel(GlobalData::PUZZLE_MODE)) << "every later squirrel drops again";
  EXPECT_EQ(model.CurrentSquirrel, 3);

  ScoreModel endless;
  endless.RequiredSquirrel = -1;
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(endless.IncreaseSquirrel(GlobalData::ENDLESS_MODE));
  EXPECT_EQ(endless.CurrentSquirrel, 3);
}

TEST_F(ScoreModelTest, PenaltyNeverTakesTheShotsBelowZeroNorTouchesAnEndlessCount) {
  for (const auto& [before, after] : {std::pair{5, 4}, {1, 0}, {0, 0}, {-1, -1}}) {
    model.RemainBubbleShoot = before;
    model.ReduceShootTrigger();
    EXPECT_EQ(model.RemainBubbleShoot, after) << before;
  }
}

TEST_F(ScoreModelTest, StarBarFillsTo110PercentInPuzzleAndPerStageInEndless) {
  const struct {
    int mode;
    int score, last, target;
    std::array<int, 3> stars;
    float fill;
  } cases[] = {
      {GlobalData::PUZZLE_MODE, 550, 0, 0, {300, 600, 1000}, 0.5f},
      {GlobalData::PUZZLE_MODE, 1100, 0, 0, {300, 600, 1000}, 1.f},
      {GlobalData::PUZZLE_MODE, 5000, 0, 0, {300, 600, 1000}, 1.f},
      {GlobalData::PUZZLE_MODE, 10, 0, 0, {0, 0, 0}, 0.f},  // no thresholds
      {GlobalData::PUZZLE_MODE, kMax, 0, 0, {kMax, kMax, kMax}, 1.f / 1.1f},
      {GlobalData::ENDLESS_MODE, 300000, 200000, 400000, {}, 0.5f},
      {GlobalData::ENDLESS_MODE, 450000, 200000, 400000, {}, 1.f},
      {GlobalData::ENDLESS_MODE, 200000, 200000, 200000, {}, 0.f},  // between stages
      {GlobalData::ENDLESS_MODE, kMax, 0, kMax, {}, 1.f},
      {7, 500, 0, 1000, {300, 600, 1000}, 0.f},  // any other mode
  };
  for (const auto& c : cases) {
    model.CurrentScore = c.score;
    model.EndlessLastScore = c.last;
    model.EndlessTargetScore = c.target;
    model.StarTargets = c.stars;
    EXPECT_NEAR(model.StarFill(static_cast<GlobalData::GameMode>(c.mode)), c.fill, 1e-6) << c.mode << " " << c.score;
  }
}

TEST_F(ScoreModelTest, FinalScoreCountsWhatIsStillToPayAndTheBonusByTheShotsLeft) {
  model.CurrentScore = 1000;
  const struct {
    int owed, shots, score;
  } cases[] = {
      {0, 0, 1000},          {3, 0, 1030},
      {0, 2, 1000 + 2 * 30}, {2, 20, 1020 + 20 * 150},  // more shots than rows: the last row pays each
      {0, -4, 1000},         {-1, 0, 1000},
  };
  for (const auto& c : cases) EXPECT_EQ(model.FinalScore(c.owed, c.shots), c.score) << c.owed << " " << c.shots;
  EXPECT_EQ(model.ShotBonus(5), 60);
  EXPECT_EQ(model.ShotBonus(-3), 10);
  model.CurrentScore = kMax - 5;
  EXPECT_EQ(model.FinalScore(1, 14), kMax);
}

TEST_F(ScoreModelTest, TheNextEndlessStageStartsFromTheWinAndSaturates) {
  model.EndlessLastScore = 210000;
  model.StartNextStage(GlobalData::ENDLESS_TARGET_EACHLEVEL);
  EXPECT_EQ(model.EndlessTargetScore, 410000);
  model.EndlessLastScore = kMax - 10;
  model.StartNextStage(GlobalData::ENDLESS_TARGET_EACHLEVEL);
  EXPECT_EQ(model.EndlessTargetScore, kMax);
}

}  // namespace
