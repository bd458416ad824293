// SPDX-License-Identifier: MIT
#include "engine/core/Random.h"

namespace engine {

int Random::Range(int a, int b) {
  if (b <= a) return a;
  std::uniform_int_distribution<int> d(a, b - 1);
  return d(gen_);
}

float Random::Range(float a, float b) {
  if (b <= a) return a;
  // 2^24 + 1 evenly spaced values including both ends.
  constexpr uint32_t kSteps = 1u << 24;
  std::uniform_int_distribution<uint32_t> d(0, kSteps);
  float t = static_cast<float>(d(gen_)) / static_cast<float>(kSteps);
  float v = a + (b - a) * t;
  return v > b ? b : v;
}

}  // namespace engine
