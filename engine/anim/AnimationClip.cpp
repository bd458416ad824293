// SPDX-License-Identifier: MIT
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

// Clips are built by chained calls that append tracks and events while `length` grows to cover
// them. This lookup stops at the first later key, so it relies on the time order Sprites()
// establishes. With keys at 0 and 0.1, time 0.05 gives the first sprite and 0.1 the second.
const Sprite& SpriteTrack::Evaluate(float time) const {
  static const Sprite kNone;
  if (keys.empty()) return kNone;
  const SpriteKey* current = &keys.front();
  for (const SpriteKey& k : keys) {
    if (k.time > time) break;
    current = &k;
  }
  return current->sprite;
}

void AnimationClip::Cover(float time) {
  // The finite test keeps an event at kAtEnd from making the clip endless.
  if (std::isfinite(time)) length = std::max(length, time);
}

AnimationClip& AnimationClip::Curve(std::string path, AnimProperty property, AnimationCurve curve) {
  Cover(curve.lastKeyTime());
  tracks.push_back({std::move(path), property, std::move(curve)});
  return *this;
}

AnimationClip& AnimationClip::Tint(const std::string& path, const std::vector<std::pair<float, Color>>& keys,
                                   Interpolation interpolation) {
  std::vector<Keyframe> r, g, b, a;
  for (const auto& [time, c] : keys) {
    r.push_back({time, c.r, interpolation});
    g.push_back({time, c.g, interpolation});
    b.push_back({time, c.b, interpolation});
    a.push_back({time, c.a, interpolation});
  }
  Curve(path, AnimProperty::ColorR, AnimationCurve(std::move(r)));
  Curve(path, AnimProperty::ColorG, AnimationCurve(std::move(g)));
  Curve(path, AnimProperty::ColorB, AnimationCurve(std::move(b)));
  return Curve(path, AnimProperty::Alpha, AnimationCurve(std::move(a)));
}

AnimationClip& AnimationClip::Sprites(std::string path, std::vector<SpriteKey> keys) {
  // Stable, so of two keys at one time the one written last is shown.
  std::stable_sort(keys.begin(), keys.end(), [](const SpriteKey& x, const SpriteKey& y) { return x.time < y.time; });
  if (!keys.empty()) Cover(keys.back().time);
  spriteTracks.push_back({std::move(path), std::move(keys)});
  return *this;
}

AnimationClip& AnimationClip::Event(float time, std::function<void(GameObject&)> function) {
  // An event beyond the current length extends the clip and becomes an end event, until a later
  // key extends it further.
  Cover(time);
  events.push_back({time, std::move(function)});
  return *this;
}

AnimationClip& AnimationClip::DestroyAtEnd() {
  // Being infinite, this time stays an end event however much the clip grows afterwards.
  events.push_back({kAtEnd, [](GameObject& obj) { engine::Destroy(&obj); }});
  return *this;
}

}  // namespace engine
