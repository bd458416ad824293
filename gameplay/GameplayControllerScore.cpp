// SPDX-License-Identifier: MIT
// The controller's side of the board's reports: score, combos, squirrels and the star bar go
// to the score model; the kill and drop lists, the blank bubble's penalty and whether the
// player can still shoot are the controller's own.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "audio/AudioHelper.h"
#include "audio/BaseManager.h"
#include "board/Bubble.h"
#include "board/IBubbleBoard.h"
#include "data/BubbleIds.h"
#include "data/GlobalData.h"
#include "engine/core/Engine.h"
#include "engine/render/UIImage.h"
#include "gameplay/GameplayController.h"
#include "gameplay/SquirrelCounterController.h"

namespace {

bool Listed(const std::vector<engine::Ref<Bubble>>& list, const Bubble* b) {
  return std::any_of(list.begin(), list.end(), [b](const engine::Ref<Bubble>& r) { return r.get() == b; });
}

}  // namespace

void GameplayController::GiveBubblePoint(int p) { scoring.GiveBubblePoint(p); }

void GameplayController::GiveComboReward(bool drop, int size) {
  (drop ? fallReward_ : burstReward_) += scoring.GiveComboReward(drop, size);
}

void GameplayController::SetComboCount(int inc) {
  if (scoring.SetComboCount(inc) && _loadedBubble) {
    const int id = engine::RandomRange::Int(0, 2) == 0 ? BubbleIds::kWild : BubbleIds::kBomb;
    _loadedBubble->SetBubbleColor(id, false);
  }
}

void GameplayController::IncreaseSquirrel() {
  // The last squirrel needed brings the whole board down, which wins the level.
  if (scoring.IncreaseSquirrel(GlobalData::gameMode) && _bubbleBoard) _bubbleBoard->DropEveryThing();
}

void GameplayController::StarBarProcess() {
  if (parts.hud.Starbar) parts.hud.Starbar->fillAmount = scoring.StarFill(GlobalData::gameMode);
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
                     fall ? 0 : scoring.ComboCount, fall});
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
  // Each burst and fall pays when its sequence ends (BubbleSequences.cpp); one listed but not
  // started yet pays the same. A bubble destroyed before it pays never will.
  int owed = 0;
  for (const auto* list : {&owing_, &KillList, &DropList})
    for (const auto& b : *list)
      if (b && !b->pointsPaid) ++owed;
  // The bonus bubbles fly from the waiting place: a screen without one pays none.
  return scoring.FinalScore(owed, parts.WaitingPosition ? shotsLeft : 0);
}

void GameplayController::BubbleLanded(Bubble* b) {
  (void)b;
  ++landings;
}

void GameplayController::PlayTouchSound() {
  if (BaseManager* sounds = BaseManager::GetInstance()) AudioHelper::CreatePlayAudioObject(sounds->sfxTouched, 1.0f);
}

void GameplayController::CreateSquirrelFace(engine::Vec3 at) { SquirrelCounterController::CreateSquirrelFace(at); }

void GameplayController::ReduceShootTrigger() {
  if (parts.subBubbleTextPrefab) engine::Instantiate(parts.subBubbleTextPrefab, parts.subTextRoot.get());
  scoring.ReduceShootTrigger();
  UpdateHUD();
}

bool GameplayController::HasAnyChance() const {
  const std::vector<engine::Ref<Bubble>>& flight = FlyingBubbles();
  const bool flying =
      std::any_of(flight.begin(), flight.end(), [](const engine::Ref<Bubble>& b) { return b != nullptr; });
  return flying || _loadedBubble || _waitingBubble;
}
