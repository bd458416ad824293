// SPDX-License-Identifier: MIT
#include "menus/BranchPairSetup.h"

#include "menus/LevelSelectController.h"
#include "menus/SelectLevel.h"

namespace {
constexpr float kSettleSeconds = 0.1f;
}

void BranchPairSetup::Start() { StartSequence(Numbering()); }

engine::Task BranchPairSetup::Numbering() {
  if (!map) co_return;
  LevelSelectController& m = *map;
  for (const auto& button : ButtonList) {
    if (!button) continue;
    // With the counter at 48, a piece of three buttons numbers 49 and 50 and hides the third.
    // Empty slots use up no number.
    if (m.BtnCounter < MAXLEVEL) {
      ++m.BtnCounter;
      if (auto* level = button->GetComponent<SelectLevel>()) level->SetLevel(m.BtnCounter, m);
      button->SetActive(true);
    } else {
      button->SetActive(false);
    }
  }
  // Checked after the loop, so the flags go up once this piece's buttons are all set.
  if (m.BtnCounter >= MAXLEVEL) {
    m.FinishedSetup = true;
    m.needPlayFadeIn = true;
    m.needUpdateStarCounterDisplay = true;
  }
  co_await engine::Wait(kSettleSeconds);
}
