// SPDX-License-Identifier: MIT
#pragma once
// The drawing surface as the game sees it: a portrait viewport of aspect 9:16 letterboxed
// inside the window (or the offscreen buffer). Pixel coordinates have their origin at the
// window's top-left; `pixelScale` is drawable pixels per window point (high-DPI).
#include "engine/core/Math.h"

namespace engine {

struct Screen {
  int windowWidth = 540;  // drawable pixels
  int windowHeight = 960;
  float pixelScale = 1.f;
  Rect viewport{0, 0, 540, 960};  // letterboxed game area, drawable pixels

  // Reference size of the UI layer; UI rectangles are laid out in these units.
  static constexpr float kReferenceWidth = 540.f;
  static constexpr float kReferenceHeight = 960.f;

  // Recomputes the letterbox for a drawable size.
  void Resize(int width, int height, float scale = 1.f);
  // Drawable pixels per UI reference unit.
  float UiScale() const { return viewport.h / kReferenceHeight; }
};

}  // namespace engine
