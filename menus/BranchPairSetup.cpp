// SPDX-License-Identifier: MIT
#include "menus/BranchPairSetup.h"

#include "menus/LevelSelectController.h"
#include "menus/SelectLevel.h"

namespace {
constexpr float kSettleSeconds = 0.1f;
}

void BranchPairSetup::ResetAllValue() {
  BtnCounter = 0;
  LevelSelectController::FinishedSetup = false;
  LevelSelectController::StarCounter = 0;
}

void BranchPairSetup::Start() { StartSequence(Numbering()); }

engine::Task BranchPairSetup::Numbering() {
  for (const auto& button : ButtonList) {
    if (!button) continue;
    if (BtnCounter < MAXLEVEL) {
      ++BtnCounter;
      if (auto* level = button->GetComponent<SelectLevel>()) level->SetLevel(BtnCounter);
      button->SetActive(true);
    } else {
      button->SetActive(false);
    }
  }
  if (BtnCounter >= MAXLEVEL) {
    LevelSelectController::FinishedSetup = true;
    LevelSelectController::needPlayFadeIn = true;
  }
  co_await engine::Wait(kSettleSeconds);
}
