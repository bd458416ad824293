// SPDX-License-Identifier: MIT
#pragma once
// Fits a width to the screen shape: on start, the object's local scale x is multiplied by the
// screen's width over the width a 480 x 800 screen of the same height would have (1080 x 1920
// gives 0.9375). The screen is the game's letterboxed viewport.
#include "engine/core/Component.h"

class MultiResolution : public engine::Component {
 public:
  static constexpr float BASE_WIDTH = 480;
  static constexpr float BASE_HEIGHT = 800;

  float baseRatio = 0;     // worked out on start
  float percentScale = 1;  // worked out on start

  void Start() override;
  // The scale for a screen of width x height pixels.
  static float ScaleFor(float width, float height);
};
