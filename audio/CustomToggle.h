// SPDX-License-Identifier: MIT
#pragma once
// The game's own two-state toggle button: shows its on group or its off group and tells its
// listeners the state every time it is set or flipped (also when the state did not change).
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class CustomToggle : public engine::Component {
 public:
  // Listeners of the change event (bound with the content).
  std::vector<std::function<void(bool)>> toggleDelegate;
  bool toggleState = false;
  engine::Ref<engine::GameObject> OnGroup;   // set up
  engine::Ref<engine::GameObject> OffGroup;  // set up

  // Called by the toggle's own button.
  void Toggle();
  // Called by the sound setting when it is shown.
  void SetToggle(bool enable);
  // Shows a state without telling the listeners (a setting shown as it is saved).
  void ShowState(bool enable);

 private:
  void Apply();
};
