// SPDX-License-Identifier: MIT
#include "menus/MultiResolution.h"

#include "engine/core/Engine.h"
#include "engine/render/Screen.h"

// Derives the width factor from the height: 1920 gives a base of 1152, and 1080 / 1152 = 0.9375; a
// zero height gives 1.
float MultiResolution::ScaleFor(float width, float height) {
  const float base = BASE_WIDTH / BASE_HEIGHT * height;
  return base > 0 ? width / base : 1.f;
}

void MultiResolution::Start() {
  const engine::Rect& view = gameObject()->engine().screen().viewport;
  baseRatio = BASE_WIDTH / BASE_HEIGHT * view.h;
  percentScale = ScaleFor(view.w, view.h);
  // Multiplying keeps the scale already set, but a second run would compound it.
  gameObject()->localScale.x *= percentScale;
}
