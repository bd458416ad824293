// SPDX-License-Identifier: MIT
#include "menus/SaveNotice.h"

#include <optional>
#include <string>

#include "data/SavedRecords.h"
#include "engine/core/Sequence.h"
#include "engine/render/UIText.h"

void SaveNotice::Update() {
  // The progress owner's turn to try again what could not be saved yet.
  SavedRecords::Update();
  if (shown_ || !message) return;
  // Asking loads the stores (at the first frame of a run), which is where an unreadable file
  // is found; later frames only read their answers.
  const std::optional<std::string> problem = SavedRecords::SaveProblem();
  if (!problem) return;
  shown_ = true;
  if (auto* label = message->GetComponentInChildren<engine::UIText>(true)) label->text = kLead + *problem;
  StartSequence(Show());
}

engine::Task SaveNotice::Show() {
  message->SetActive(true);
  co_await engine::Wait(kShowSeconds);
  if (message) message->SetActive(false);
}
