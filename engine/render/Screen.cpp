// SPDX-License-Identifier: MIT
#include "engine/render/Screen.h"

#include <algorithm>

namespace engine {

// Clamps sizes below 1 so the divisions stay defined, then fills the scarcer window side and
// centres the viewport along the other: 1000x960 gives x 230, width 540.
void Screen::Resize(int width, int height, float scale) {
  windowWidth = std::max(1, width);
  windowHeight = std::max(1, height);
  pixelScale = scale > 0 ? scale : 1.f;
  const float aspect = kReferenceWidth / kReferenceHeight;
  float w = static_cast<float>(windowWidth), h = static_cast<float>(windowHeight);
  if (w / h > aspect) {
    float vw = h * aspect;
    viewport = {(w - vw) * 0.5f, 0, vw, h};
  } else {
    float vh = w / aspect;
    viewport = {0, (h - vh) * 0.5f, w, vh};
  }
}

}  // namespace engine
