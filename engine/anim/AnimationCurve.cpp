// SPDX-License-Identifier: MIT
#include "engine/anim/AnimationCurve.h"

#include <algorithm>

namespace engine {

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) : AnimationCurve(std::vector<Keyframe>(keys)) {}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
  // Stable, so that two keys at one time make a jump in the order they were written.
  std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::With(std::initializer_list<Keyframe> keys, Interpolation interpolation) {
  std::vector<Keyframe> list(keys);
  for (Keyframe& k : list) k.interpolation = interpolation;
  return AnimationCurve(std::move(list));
}

AnimationCurve AnimationCurve::Steps(std::initializer_list<Keyframe> keys) { return With(keys, Interpolation::Step); }

AnimationCurve AnimationCurve::Smooth(std::initializer_list<Keyframe> keys) {
  return With(keys, Interpolation::Smooth);
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0.f;
  if (time <= keys_.front().time) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  // First key strictly after `time`; the segment starts at the key before it.
  auto next = std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& b = *next;
  const Keyframe& a = *(next - 1);
  float span = b.time - a.time;
  if (span <= 0.f) return b.value;
  float u = (time - a.time) / span;
  switch (a.interpolation) {
    case Interpolation::Step: return a.value;
    case Interpolation::Smooth: u = u * u * (3.f - 2.f * u); break;
    case Interpolation::Linear: break;
  }
  return a.value + (b.value - a.value) * u;
}

}  // namespace engine
