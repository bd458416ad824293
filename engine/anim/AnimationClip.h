// SPDX-License-Identifier: MIT
#pragma once
// An animation clip: keyframed properties of the animating object and its children, sprite
// swaps, and events at given times. Clips are made in content/ and shared by every animator
// that plays them (std::shared_ptr<const AnimationClip>); do not edit a clip that is playing.
//
//   auto pop = std::make_shared<AnimationClip>("Touched", 0.2f);
//   pop->Scale("", {{0, 1}, {0.1f, 1.2f}, {0.2f, 1}})
//       .Alpha("Glow", AnimationCurve::Smooth({{0, 0}, {0.2f, 1}}))
//       .Sprites("", {{0, Sprite("bubble_01")}, {0.1f, Sprite("bubble_01_lit")}})
//       .DestroyAtEnd();
//
// A track's path names the target relative to the animator's object ("" is that object
// itself, "Part/Glow" a grandchild). Pose properties set the target's local transform.
// Colour properties change one channel of the colour of the target's AnimatedColor,
// SpriteRenderer, TextMesh, UIImage or UIText (the first it has, in that order); Volume sets its
// AudioSource's volume; Active shows the target while the value is 0.5 or more and hides it
// below. Sprite tracks set the sprite of the target's SpriteRenderer or UIImage, holding each
// key's sprite until the next key.
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace engine {

class GameObject;

// The table reads best with one case (or entry) a line or two, as written.
// clang-format off
enum class AnimProperty {
  PositionX, PositionY,     // local position
  ScaleX, ScaleY, Scale,    // local scale; Scale sets x and y together
  RotationZ,                // local Euler angle z, degrees
  ColorR, ColorG, ColorB, Alpha,
  Volume,
  Active,
};
// clang-format on

struct PropertyTrack {
  std::string path;
  AnimProperty property = AnimProperty::PositionX;
  AnimationCurve curve;
};

struct SpriteKey {
  float time = 0;
  Sprite sprite;
};

struct SpriteTrack {
  std::string path;
  std::vector<SpriteKey> keys;  // time order
  // The sprite of the last key at or before `time` (the first key's before it).
  const Sprite& Evaluate(float time) const;
};

// Called with the animator's own object. An event at the clip's length (or later, such as
// kAtEnd) is an end event: it fires once when a play reaches the end, which for a play
// backwards is time 0.
struct AnimationEvent {
  float time = 0;
  std::function<void(GameObject&)> function;
};

class AnimationClip {
 public:
  static constexpr float kAtEnd = std::numeric_limits<float>::infinity();

  explicit AnimationClip(std::string name, float length = 0.f, bool loop = false)
      : name(std::move(name)), length(length), loop(loop) {}

  std::string name;
  float length;  // seconds
  bool loop;
  std::vector<PropertyTrack> tracks;
  std::vector<SpriteTrack> spriteTracks;
  std::vector<AnimationEvent> events;

  // ---- authoring helpers. Each returns the clip for chaining; `length` grows to cover
  // every key added through them.
  AnimationClip& Curve(std::string path, AnimProperty property, AnimationCurve curve);
  AnimationClip& PositionX(std::string path, AnimationCurve curve) {
    return Curve(std::move(path), AnimProperty::PositionX, std::move(curve));
  }
  AnimationClip& PositionY(std::string path, AnimationCurve curve) {
    return Curve(std::move(path), AnimProperty::PositionY, std::move(curve));
  }
  AnimationClip& ScaleX(std::string path, AnimationCurve curve) {
    return Curve(std::move(path), AnimProperty::ScaleX, std::move(curve));
  }
  AnimationClip& ScaleY(std::string path, AnimationCurve curve) {
    return Curve(std::move(path), AnimProperty::ScaleY, std::move(curve));
  }
  AnimationClip& Scale(std::string path, AnimationCurve curve) {
    return Curve(std::move(path), AnimProperty::Scale, std::move(curve));
  }
  AnimationClip& RotationZ(std::string path, AnimationCurve curve) {
    return Curve(std::move(path), AnimProperty::RotationZ, std::move(curve));
  }
  AnimationClip& Alpha(std::string path, AnimationCurve curve) {
    return Curve(std::move(path), AnimProperty::Alpha, std::move(curve));
  }
  AnimationClip& Volume(std::string path, AnimationCurve curve) {
    return Curve(std::move(path), AnimProperty::Volume, std::move(curve));
  }
  // Steps between hidden (0) and shown (1); the values are read as "shown from 0.5 up".
  AnimationClip& Active(std::string path, AnimationCurve curve) {
    return Curve(std::move(path), AnimProperty::Active, std::move(curve));
  }
  // Whole colours at given times: adds R, G, B and alpha tracks with one interpolation.
  AnimationClip& Tint(const std::string& path, const std::vector<std::pair<float, Color>>& keys,
                      Interpolation interpolation = Interpolation::Linear);
  AnimationClip& Sprites(std::string path, std::vector<SpriteKey> keys);
  AnimationClip& Event(float time, std::function<void(GameObject&)> function);
  // An end event that destroys the animator's object (at the frame's destroy point).
  AnimationClip& DestroyAtEnd();

 private:
  void Cover(float time);
};

}  // namespace engine
