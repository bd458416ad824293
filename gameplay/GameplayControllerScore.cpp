// SPDX-License-Identifier: MIT
// The controller's side of the board's reports: score, combos, squirrels, the star bar, the
// kill and drop lists, the blank bubble's penalty, and whether the player can still shoot.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "board/Bubble.h"
#include "board/IBubbleBoard.h"
#include "data/BubbleIds.h"
#include "data/GlobalData.h"
#include "data/Saturating.h"
#include "engine/core/Engine.h"
#include "engine/render/UIImage.h"
#include "engine/render/UIRect.h"
#include "engine/render/UIText.h"
#include "gameplay/GameplayController.h"
#include "gameplay/SquirrelCounterController.h"

namespace {

// The score table has rows 0..14; larger counts pay row 14 and a flat amount per extra step.
constexpr int kLastScoreRow = 14;
constexpr int kExtraPerFallenBubble = 1000;
constexpr int kExtraPerComboStep = 2000;
// Every sixth bursting shot in a row upgrades the loaded bubble.
constexpr int kComboUpgradeEvery = 6;

int Reward(int row, int column) {
  const IntTable& table = GlobalData::PointReward;
  if (row < 0 || row >= table.rows() || column >= table.cols()) return 0;
  return table.at(row, column);
}

bool Listed(const std::vector<engine::Ref<Bubble>>& list, const Bubble* b) {
  return std::any_of(list.begin(), list.end(), [b](const engine::Ref<Bubble>& r) { return r.get() == b; });
}

}  // namespace

void GameplayController::GiveBubblePoint(int p) {
  CurrentScore = saturating::Add(CurrentScore, p);
  needUpdateStar = true;
  needUpdateHUD = true;
}

void GameplayController::GiveComboReward(bool drop, int size) {
  // Worked out in 64 bits and added with saturation: a big table or a long run tops the score
  // out at the int limit instead of wrapping it negative.
  std::int64_t points = 0;
  if (drop) {
    if (size <= kLastScoreRow) points = std::int64_t{size} * Reward(size, 2);
    else
      points = std::int64_t{kLastScoreRow} * Reward(kLastScoreRow, 2) +
               std::int64_t{kExtraPerFallenBubble} * (size - kLastScoreRow);
  } else {
    const int k = ComboCount;
    if (k <= kLastScoreRow) points = Reward(k, 1);
    else points = Reward(kLastScoreRow, 1) + std::int64_t{kExtraPerComboStep} * (k - kLastScoreRow);
  }
  CurrentScore = saturating::Add(CurrentScore, points);
  (drop ? fallReward_ : burstReward_) += points;
  needUpdateStar = true;
  needUpdateHUD = true;
}

void GameplayController::SetComboCount(int inc) {
  ComboCount = inc;
  if (inc >= 1 && inc % kComboUpgradeEvery == 0 && _loadedBubble) {
    const int id = engine::RandomRange::Int(0, 2) == 0 ? BubbleIds::kWild : BubbleIds::kBomb;
    _loadedBubble->SetBubbleColor(id, false);
  }
}

void GameplayController::IncreaseSquirrel() {
  CurrentSquirrel += 1;
  needUpdateHUD = true;
  // The last squirrel needed brings the whole board down, which wins the level.
  if (CurrentSquirrel >= RequiredSquirrel && GlobalData::gameMode == GlobalData::PUZZLE_MODE && _bubbleBoard)
    _bubbleBoard->DropEveryThing();
}

void GameplayController::StarBarProcess() {
  float f = 0;
  if (GlobalData::gameMode == GlobalData::PUZZLE_MODE) {
    const std::int64_t top = StarTargets[2];
    const std::int64_t full = top + top * 10 / 100;
    f = full != 0 ? static_cast<float>(CurrentScore) / static_cast<float>(full) : 0.f;
  } else if (GlobalData::gameMode == GlobalData::ENDLESS_MODE) {
    const std::int64_t stage = std::int64_t{EndlessTargetScore} - EndlessLastScore;
    f = stage != 0 ? static_cast<float>(std::int64_t{CurrentScore} - EndlessLastScore) / static_cast<float>(stage)
                   : 0.f;
  }
  if (Starbar) Starbar->fillAmount = std::clamp(f, 0.f, 1.f);
}

void GameplayController::AddBubbleToKillList(Bubble* b) {
  if (!b || Listed(KillList, b) || Listed(DropList, b)) return;
  KillList.push_back(b);
}

void GameplayController::AddBubbleToDropList(Bubble* b) {
  if (!b || Listed(KillList, b) || Listed(DropList, b)) return;
  DropList.push_back(b);
}

void GameplayController::ExecuteBubbleLists() {
  // The sequences run on the controller, so a bubble's own tweens being stopped leaves them
  // alone; each is tied to its bubble and ends quietly if the bubble goes first.
  std::erase_if(owing_, [](const engine::Ref<Bubble>& b) { return !b || b->pointsPaid; });
  owing_.insert(owing_.end(), KillList.begin(), KillList.end());
  owing_.insert(owing_.end(), DropList.begin(), DropList.end());
  if (onBurstPoints) {
    // Each bubble pays 10 as its sequence ends, on top of the pass's reward.
    auto tell = [this](const std::vector<engine::Ref<Bubble>>& list, std::int64_t reward, bool fall) {
      engine::Vec3 sum{0, 0, 0};
      int n = 0;
      for (const auto& r : list)
        if (const Bubble* b = r.get()) {
          sum = sum + b->gameObject()->position();
          ++n;
        }
      if (n == 0) return;
      const std::int64_t points = reward + std::int64_t{10} * n;
      const float k = 1.f / static_cast<float>(n);
      onBurstPoints({{sum.x * k, sum.y * k, sum.z * k},
                     static_cast<int>(std::min<std::int64_t>(points, std::numeric_limits<int>::max())),
                     fall ? 0 : ComboCount, fall});
    };
    tell(KillList, burstReward_, false);
    tell(DropList, fallReward_, true);
  }
  burstReward_ = fallReward_ = 0;
  std::vector<engine::Ref<Bubble>> kills;
  kills.swap(KillList);
  for (const auto& b : kills)
    if (Bubble* bubble = b.get()) StartSequence(bubble->kill(), bubble);
  std::vector<engine::Ref<Bubble>> drops;
  drops.swap(DropList);
  for (const auto& b : drops)
    if (Bubble* bubble = b.get()) StartSequence(bubble->drop(), bubble);
}

int GameplayController::FinalScore(int shotsLeft) const {
  // Each burst and fall pays 10 when its sequence ends (BubbleSequences.cpp); one listed but
  // not started yet pays the same. A bubble destroyed before it pays never will.
  constexpr int kPointsPerBubble = 10;
  std::int64_t owed = 0;
  for (const auto* list : {&owing_, &KillList, &DropList})
    for (const auto& b : *list)
      if (b && !b->pointsPaid) owed += kPointsPerBubble;
  if (shotsLeft > 0 && WaitingPosition) {
    const int pointEachBubble = Reward(std::clamp(shotsLeft, 0, 14), 2);
    owed += std::int64_t{pointEachBubble} * shotsLeft;
  }
  return saturating::Add(CurrentScore, owed);
}

void GameplayController::BubbleLanded(Bubble* b) {
  ++landings;
  std::erase_if(_flyingBubbles, [b](const engine::Ref<Bubble>& r) { return r.get() == b; });
}

void GameplayController::CreateSquirrelFace(engine::Vec3 at) { SquirrelCounterController::CreateSquirrelFace(at); }

void GameplayController::ReduceShootTrigger() {
  if (subBubbleTextPrefab) engine::Instantiate(subBubbleTextPrefab, subTextRoot.get());
  // Never below 0; an endless count (negative: no end) is left alone.
  if (RemainBubbleShoot > 0) RemainBubbleShoot -= 1;
  UpdateHUD();
}

bool GameplayController::HasAnyChance() const {
  const bool flying = std::any_of(_flyingBubbles.begin(), _flyingBubbles.end(),
                                  [](const engine::Ref<Bubble>& b) { return b != nullptr; });
  return flying || _loadedBubble || _waitingBubble;
}
