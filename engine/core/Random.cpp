// SPDX-License-Identifier: MIT
#include "engine/core/Random.h"

namespace engine {
namespace {

// The 128-bit product of two 64-bit numbers, as high and low halves.
void Multiply(uint64_t a, uint64_t b, uint64_t& high, uint64_t& low) {
  const uint64_t aLow = a & 0xffffffffu, aHigh = a >> 32;
  const uint64_t bLow = b & 0xffffffffu, bHigh = b >> 32;
  const uint64_t ll = aLow * bLow, lh = aLow * bHigh, hl = aHigh * bLow, hh = aHigh * bHigh;
  const uint64_t middle = (ll >> 32) + (lh & 0xffffffffu) + (hl & 0xffffffffu);
  low = (middle << 32) | (ll & 0xffffffffu);
  high = hh + (lh >> 32) + (hl >> 32) + (middle >> 32);
}

}  // namespace

// The draws are made here rather than by std::uniform_int_distribution, whose algorithm each
// standard library chooses for itself: a run must be the same on every platform for one seed.
// This is the multiply-and-reject reduction (Lemire's) that GCC's library uses for a 64-bit
// generator, so the desktop's draws are the ones it always made.
uint64_t Random::Below(uint64_t count) {
  uint64_t high = 0, low = 0;
  Multiply(gen_(), count, high, low);
  if (low < count) {
    const uint64_t threshold = (0 - count) % count;
    while (low < threshold) Multiply(gen_(), count, high, low);
  }
  return high;
}

int Random::Range(int a, int b) {
  if (b <= a) return a;
  const uint64_t count = static_cast<uint64_t>(b - 1) - static_cast<uint64_t>(a) + 1;
  return static_cast<int>(static_cast<uint64_t>(a) + Below(count));
}

float Random::Range(float a, float b) {
  if (b <= a) return a;
  // 2^24 + 1 evenly spaced values including both ends.
  constexpr uint32_t kSteps = 1u << 24;
  float t = static_cast<float>(Below(uint64_t{kSteps} + 1)) / static_cast<float>(kSteps);
  float v = a + (b - a) * t;
  return v > b ? b : v;
}

}  // namespace engine
