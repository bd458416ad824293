// SPDX-License-Identifier: MIT
#pragma once
// The one seeded random source of a run. Integer draws take [a, b) (b excluded; an empty
// range returns a); float draws take [a, b] with both ends possible. The same seed gives the
// same draws on every platform and standard library.
#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  explicit Random(uint64_t seed = 1) : gen_(seed) {}
  void Seed(uint64_t seed) { gen_.seed(seed); }
  int Range(int a, int b);
  float Range(float a, float b);
  float Value() { return Range(0.f, 1.f); }

 private:
  // Uniform in [0, count), count >= 1.
  uint64_t Below(uint64_t count);

  std::mt19937_64 gen_;
};

}  // namespace engine
