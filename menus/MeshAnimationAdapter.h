// SPDX-License-Identifier: MIT
#pragma once
// Relays an animated colour to the world text on the same object: an animation drives
// `color` (this component is where the clip's colour tracks land), and every frame the text
// takes it when it differs. On start `color` takes the text's own colour.
#include "engine/anim/AnimatedColor.h"

class MeshAnimationAdapter : public engine::AnimatedColor {
 public:
  void Start() override;
  void Update() override { DoUpdate(); }
  void DoUpdate();
};
