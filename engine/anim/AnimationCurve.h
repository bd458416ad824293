// SPDX-License-Identifier: MIT
#pragma once
// A keyframed float curve. Keys are kept in time order; between two keys the value follows
// the earlier key's interpolation: Linear, Step (holds the earlier value until the next key)
// or Smooth (eases in and out). Before the first key the curve holds the first value, after
// the last key the last value; an empty curve reads 0.
#include <initializer_list>
#include <vector>

namespace engine {

enum class Interpolation { Linear, Step, Smooth };

struct Keyframe {
  float time = 0;  // seconds from the start of the clip
  float value = 0;
  Interpolation interpolation = Interpolation::Linear;  // towards the next key
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  // Implicit so that content can write {{0, 1}, {0.1f, 1.2f}, {0.2f, 1}}.
  AnimationCurve(std::initializer_list<Keyframe> keys);  // NOLINT
  explicit AnimationCurve(std::vector<Keyframe> keys);

  // The same keys with one interpolation for every segment.
  static AnimationCurve Steps(std::initializer_list<Keyframe> keys);
  static AnimationCurve Smooth(std::initializer_list<Keyframe> keys);

  float Evaluate(float time) const;
  const std::vector<Keyframe>& keys() const { return keys_; }
  float lastKeyTime() const { return keys_.empty() ? 0.f : keys_.back().time; }
  bool empty() const { return keys_.empty(); }

 private:
  static AnimationCurve With(std::initializer_list<Keyframe> keys, Interpolation interpolation);
  std::vector<Keyframe> keys_;
};

}  // namespace engine
