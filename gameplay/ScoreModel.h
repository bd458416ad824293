// SPDX-License-Identifier: MIT
#pragma once
// The score of one game and what it is measured against: the points, the run of bursting
// shots, the squirrels rescued and required, the shots not yet in the queue, the star
// thresholds and the endless stage. Plain numbers and the rules that change them: no engine
// object and no table of its own (the reward table is lent to it), so the rules run and are
// tested without a screen. The game controller owns one and reports the board's events to it;
// the head-up display shows it (HudPresenter).
//
// Every sum saturates at the int limit: a long run or a big table tops the score out, it
// never wraps negative.
#include <array>
#include <cstdint>

#include "data/GlobalData.h"

class IntTable;

class ScoreModel {
 public:
  // The score table has rows 0..14; larger counts pay row 14 and a flat amount per extra step.
  static constexpr int kLastScoreRow = 14;
  static constexpr int kExtraPerFallenBubble = 1000;
  static constexpr int kExtraPerComboStep = 2000;
  // Every sixth bursting shot in a row upgrades the loaded bubble.
  static constexpr int kComboUpgradeEvery = 6;
  // What each burst or fallen bubble pays when its sequence ends.
  static constexpr int kPointsPerBubble = 10;

  // The reward table (row k: column 1 a combo of k, column 2 per bubble of a fall of k and per
  // shot left at a win); not owned. Null, or a cell outside it, pays 0.
  const IntTable* rewards = nullptr;

  int CurrentScore = 0;
  int ComboCount = 0;  // bursting shots in a row
  int CurrentSquirrel = 0;
  int RequiredSquirrel = 1;                 // -1 in endless play: squirrels are only counted
  int RemainBubbleShoot = 69;               // shots not yet in the queue; negative: no end (endless)
  std::array<int, 3> StarTargets{0, 0, 0};  // one, two and three stars
  int EndlessLastScore = 0;                 // the score the current endless stage started from
  int EndlessTargetScore = 0;               // the score that ends it
  // Changed since shown: the star bar, and the numbers of the head-up display.
  bool needUpdateStar = true;
  bool needUpdateHUD = true;

  // The reward table's cell, or 0 outside it.
  int Reward(int row, int column) const;

  // A bubble's own points (its sequence ended) or a bonus bubble's.
  void GiveBubblePoint(int points);
  // A burst pays by ComboCount (drop false; `size` unused), a fall of `size` bubbles by its
  // size (drop true). Answers the points worked out, before the score saturates.
  std::int64_t GiveComboReward(bool drop, int size);
  // The run is now `count` long. True when that step upgrades the loaded bubble.
  bool SetComboCount(int count);
  // One more squirrel freed. True when, in puzzle play, the required count is reached: the
  // whole board is to fall (again for every later squirrel).
  bool IncreaseSquirrel(GlobalData::GameMode mode);
  // A blank bubble's penalty: one shot less, never below 0; an endless count is left alone.
  void ReduceShootTrigger();
  // The star bar's fill, 0..1: in puzzle play full at 110 % of the three-star score, in endless
  // play the way through the current stage; 0 in any other mode.
  float StarFill(GlobalData::GameMode mode) const;
  // The points each bonus bubble pays at a puzzle win with `shotsLeft` shots.
  int ShotBonus(int shotsLeft) const;
  // The score once `owedBubbles` bursts and falls have paid and `bonusShots` bonus bubbles
  // have flown.
  int FinalScore(int owedBubbles, int bonusShots) const;
  // The next endless stage starts where the last one was won and lasts `stageLength` points.
  void StartNextStage(int stageLength);

  // The star bar markers' x for three thresholds: each at its rule place (115 % of the
  // three-star score is `length`), then spread to `minGap` within [0, length], in order.
  static std::array<float, 3> StarMarkerPlaces(const std::array<int, 3>& targets, float length, float minGap);
};
