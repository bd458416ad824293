// SPDX-License-Identifier: MIT
#pragma once
// Sums of scores, rewards and gems that stop at the limits of a 32-bit int instead of wrapping:
// a wallet or a score near the limit stays there, it never turns negative.
#include <algorithm>
#include <cstdint>
#include <limits>

namespace saturating {

// `value` clamped to [lo, hi] (by default the whole int range).
constexpr int Clamp(std::int64_t value, std::int64_t lo = std::numeric_limits<int>::min(),
                    std::int64_t hi = std::numeric_limits<int>::max()) {
  return static_cast<int>(std::clamp(value, lo, hi));
}

// a + b, clamped to the int range. b is wide so that products can be passed whole.
constexpr int Add(int a, std::int64_t b) { return Clamp(static_cast<std::int64_t>(a) + b); }

// An amount as it may be stored (score, best score, wallet): from 0 to the int limit.
constexpr int Stored(std::int64_t value) { return Clamp(value, 0); }

}  // namespace saturating
