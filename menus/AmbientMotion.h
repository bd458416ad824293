// SPDX-License-Identifier: MIT
#pragma once
// Decorative motion that the player can ask to keep still ("Reduce motion"): the listed states
// of the animator on the same object (a breathing squirrel, a shining star, a turning badge)
// rest at their first pose while the setting is on, and move again when it is off.
#include <string>
#include <vector>

#include "engine/core/Component.h"

class AmbientMotion : public engine::Component {
 public:
  std::vector<std::string> states;  // set up

  void OnEnable() override;
  void Update() override;

 private:
  void Apply();
  std::vector<float> speeds_;  // each state's own speed, as set up
  int revision_ = -1;
};
