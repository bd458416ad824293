// SPDX-License-Identifier: MIT
#include "menus/SaveNotice.h"

#include "data/PlayerPrefs.h"
#include "engine/core/Sequence.h"

void SaveNotice::Update() {
  // Asking loads the store (at the first frame of a run), which is where an unreadable file
  // is found; later frames only read its answer.
  if (shown_ || Utilities::PlayerPrefs::CanSave() || !message) return;
  shown_ = true;
  StartSequence(Show());
}

engine::Task SaveNotice::Show() {
  message->SetActive(true);
  co_await engine::Wait(kShowSeconds);
  if (message) message->SetActive(false);
}
