// SPDX-License-Identifier: MIT
#pragma once
// A background strip that drifts by a fixed step every frame (Velocity / 60, whatever the
// frame time). With VerticalParallax set it moves sideways and wraps: past one end of
// VerticalLimit it reappears at the other. With it clear, its height is held inside
// HorizontalLimit: crossing a limit puts it back on that limit, and it carries on sideways.
//
// The position moved is the object's anchored position when it is a UI rectangle, else its
// local x and y.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class ParallaxScrolling : public engine::Component {
 public:
  // ---- set up with the content
  engine::Vec2 Velocity;         // units per second at 60 frames a second
  engine::Vec2 VerticalLimit;    // x range (low, high) of a wrapping strip
  engine::Vec2 HorizontalLimit;  // y range (low, high) of a strip held in height
  bool VerticalParallax = true;

  void Update() override;

  // The position this component moves.
  engine::Vec2 anchoredPosition() const;

 private:
  void SetAnchoredPosition(engine::Vec2 p);
};
