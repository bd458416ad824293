// SPDX-License-Identifier: MIT
#include "content/MapLayout.h"

#include <cmath>
#include <numbers>

namespace content::maplayout {

float PathX(float y) {
  return kPathAmplitude * std::sin(2 * std::numbers::pi_v<float> * (y - kPathBottom) / kZoneHeight);
}

std::vector<engine::Vec3> ButtonPositions(int count) {
  // Walk the path in small steps and drop a button every spacing-th of arc length, starting
  // half a spacing in, so every zone holds the same run of buttons at the same places.
  constexpr int kStepsPerZone = 4000;
  const float dy = kZoneHeight / kStepsPerZone;
  float zoneLength = 0;
  for (int i = 0; i < kStepsPerZone; ++i) {
    const float y = kPathBottom + dy * static_cast<float>(i);
    zoneLength += std::hypot(PathX(y + dy) - PathX(y), dy);
  }
  const float spacing = zoneLength / kButtonsPerZone;

  std::vector<engine::Vec3> out;
  float walked = 0;
  float next = spacing / 2;
  float y = kPathBottom;
  while (static_cast<int>(out.size()) < count) {
    const float step = std::hypot(PathX(y + dy) - PathX(y), dy);
    if (walked + step >= next) {
      const float f = (next - walked) / step;
      const float at = y + dy * f;
      out.push_back({PathX(at), at, 0});
      next += spacing;
      continue;
    }
    walked += step;
    y += dy;
  }
  return out;
}

}  // namespace content::maplayout
