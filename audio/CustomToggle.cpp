// SPDX-License-Identifier: MIT
#include "audio/CustomToggle.h"

// Toggle and SetToggle store the state, then Apply switches the groups before it calls the
// listeners.
void CustomToggle::Toggle() {
  toggleState = !toggleState;
  Apply();
}

void CustomToggle::SetToggle(bool enable) {
  toggleState = enable;
  Apply();
}

void CustomToggle::ShowState(bool enable) {
  toggleState = enable;
  if (OnGroup) OnGroup->SetActive(toggleState);
  if (OffGroup) OffGroup->SetActive(!toggleState);
}

void CustomToggle::Apply() {
  ShowState(toggleState);
  // Copy: a listener may rebind the toggle.
  auto listeners = toggleDelegate;
  // Calling an empty std::function would throw, so unset entries are skipped.
  for (auto& listener : listeners)
    if (listener) listener(toggleState);
}
