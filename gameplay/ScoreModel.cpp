// SPDX-License-Identifier: MIT
#include "gameplay/ScoreModel.h"

#include <algorithm>
#include <cstdint>

#include "data/IntTable.h"
#include "data/Saturating.h"

// Keeps the running score and answers the questions asked of it: rewards, star bar fill, final
// score and marker places. Table lookups go through Reward, which turns a missing table or cell
// into 0, so callers need no check of their own. Changes to the score or the squirrel count raise
// the needUpdate flags, which are not lowered here. Larger sums are worked out in 64 bits and
// handed to saturating::Add. The order of calls matters for combos: GiveComboReward pays by the
// ComboCount that SetComboCount last stored.
int ScoreModel::Reward(int row, int column) const {
  if (!rewards || row < 0 || row >= rewards->rows() || column < 0 || column >= rewards->cols()) return 0;
  return rewards->at(row, column);
}

void ScoreModel::GiveBubblePoint(int points) {
  CurrentScore = saturating::Add(CurrentScore, points);
  needUpdateStar = true;
  needUpdateHUD = true;
}

std::int64_t ScoreModel::GiveComboReward(bool drop, int size) {
  // Worked out in 64 bits: a big table times a long fall stays exact before it saturates.
  std::int64_t points = 0;
  if (drop) {
    // A fall of 20 pays 14 times the per-bubble reward of row 14, plus 1000 for each of the 6
    // bubbles beyond it.
    if (size <= kLastScoreRow) points = std::int64_t{size} * Reward(size, 2);
    else
      points = std::int64_t{kLastScoreRow} * Reward(kLastScoreRow, 2) +
               std::int64_t{kExtraPerFallenBubble} * (size - kLastScoreRow);
  } else {
    // A run of 16 pays row 14's combo reward plus 2 * 2000.
    const int k = ComboCount;
    if (k <= kLastScoreRow) points = Reward(k, 1);
    else points = Reward(kLastScoreRow, 1) + std::int64_t{kExtraPerComboStep} * (k - kLastScoreRow);
  }
  CurrentScore = saturating::Add(CurrentScore, points);
  needUpdateStar = true;
  needUpdateHUD = true;
  // Can be more than the score really gained, when the score has reached its limit.
  return points;
}

bool ScoreModel::SetComboCount(int count) {
  ComboCount = count;
  // The test for 1 is needed because 0 % 6 is also 0: without it, ending a run would count as an
  // upgrade. Runs of 6, 12 and 18 answer true.
  return count >= 1 && count % kComboUpgradeEvery == 0;
}

bool ScoreModel::IncreaseSquirrel(GlobalData::GameMode mode) {
  CurrentSquirrel += 1;
  needUpdateHUD = true;
  // The mode has to be tested too: with the endless RequiredSquirrel of -1 the comparison alone is
  // true for the first squirrel.
  return CurrentSquirrel >= RequiredSquirrel && mode == GlobalData::PUZZLE_MODE;
}

void ScoreModel::ReduceShootTrigger() {
  if (RemainBubbleShoot > 0) RemainBubbleShoot -= 1;
}

float ScoreModel::StarFill(GlobalData::GameMode mode) const {
  float f = 0;
  if (mode == GlobalData::PUZZLE_MODE) {
    const std::int64_t top = StarTargets[2];
    // A three-star score of 1000 gives 1100 here, so 550 points fill half the bar. With no target
    // set, full is 0 and the bar stays empty instead of dividing by zero.
    const std::int64_t full = top + top * 10 / 100;
    f = full != 0 ? static_cast<float>(CurrentScore) / static_cast<float>(full) : 0.f;
  } else if (mode == GlobalData::ENDLESS_MODE) {
    // The fill counts only points made in this stage: from 2000 to a target of 5000, a score of
    // 3500 gives 0.5.
    const std::int64_t stage = std::int64_t{EndlessTargetScore} - EndlessLastScore;
    f = stage != 0 ? static_cast<float>(std::int64_t{CurrentScore} - EndlessLastScore) / static_cast<float>(stage)
                   : 0.f;
  }
  return std::clamp(f, 0.f, 1.f);
}

// More than 14 shots left still pay row 14's rate for each bubble.
int ScoreModel::ShotBonus(int shotsLeft) const { return Reward(std::clamp(shotsLeft, 0, kLastScoreRow), 2); }

int ScoreModel::FinalScore(int owedBubbles, int bonusShots) const {
  std::int64_t owed = std::int64_t{kPointsPerBubble} * std::max(owedBubbles, 0);
  // The rate is chosen once from the whole number of shots and paid for each of them; it does not
  // drop as the bonus bubbles fly.
  if (bonusShots > 0) owed += std::int64_t{ShotBonus(bonusShots)} * bonusShots;
  return saturating::Add(CurrentScore, owed);
}

void ScoreModel::StartNextStage(int stageLength) {
  // Counts from EndlessLastScore, which this method does not move, so that field must already hold
  // the new stage's starting score.
  EndlessTargetScore = saturating::Add(EndlessLastScore, stageLength);
}

std::array<float, 3> ScoreModel::StarMarkerPlaces(const std::array<int, 3>& targets, float length, float minGap) {
  // The markers sit where the fill would be at 115 % of the three-star score.
  const std::int64_t top = targets[2];
  const std::int64_t span = top + top * 15 / 100;  // 64 bits: a three-star score near the int limit
  std::array<float, 3> x{};
  for (size_t i = 0; i < 3; ++i)
    x[i] = span != 0 ? static_cast<float>(targets[i]) / static_cast<float>(span) * length : 0.f;
  // Two gaps must fit in the bar for three markers to be spread; otherwise they stay at their rule
  // places.
  if (minGap <= 0 || minGap * 2 > length) return x;
  // Push crowded markers right, then back from the end of the bar, then keep the first on it.
  for (size_t i = 1; i < 3; ++i) x[i] = std::max(x[i], x[i - 1] + minGap);
  x[2] = std::min(x[2], length);
  // Example with length 100, gap 20 and targets 900, 950, 1000: the rule places are about 78, 83
  // and 87, the push right gives 78, 98 and 118, the cut to the bar makes the last 100, and this
  // pass back gives 60, 80 and 100.
  for (size_t i = 2; i-- > 0;) x[i] = std::min(x[i], x[i + 1] - minGap);
  x[0] = std::max(x[0], 0.f);
  return x;
}
