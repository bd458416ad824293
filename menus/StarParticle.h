// SPDX-License-Identifier: MIT
#pragma once
// A falling star of a menu's decoration, on a UI rectangle with a dynamic physics body that
// gravity pulls down (the content sets the body's gravity). When it starts, and whenever it
// has fallen below -800 in its layout, it starts over: r is a random number in [0, 1]; the
// body weighs (1 - r) x 0.5; it goes back to (0, 200..299) and its motion is stopped; it is
// pushed once sideways with a force of -80..79; its size becomes r x 50 (a whole number) both
// ways. Small stars are heavy and drift little, large ones are light and drift further.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class UIRect;
class Rigidbody2D;
}  // namespace engine

class StarParticle : public engine::Component {
 public:
  static constexpr float kResetBelow = -800;

  void Start() override;
  void Update() override;

  // Starts the star over (also its first placement).
  void Reset();
  // Height in its layout: the anchored y plus what the physics body moved it by.
  float anchoredY() const;

 private:
  engine::Ref<engine::UIRect> rtransform;
  engine::Ref<engine::Rigidbody2D> body_;
};
