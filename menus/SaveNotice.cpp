#include "menus/SaveNotice.h"

#include "data/PlayerPrefs.h"
#include "engine/core/Sequence.h"

void SaveNotice::Start() {
  // Asking loads the store, which is where an unreadable file is found.
  if (shown_ || Utilities::PlayerPrefs::CanSave() || !message) return;
  shown_ = true;
  StartSequence(Show());
}

engine::Task SaveNotice::Show() {
  message->SetActive(true);
  co_await engine::Wait(kShowSeconds);
  if (message) message->SetActive(false);
}
