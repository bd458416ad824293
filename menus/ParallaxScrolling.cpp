// SPDX-License-Identifier: MIT
#include "menus/ParallaxScrolling.h"

#include "engine/core/GameObject.h"
#include "engine/render/UIRect.h"

namespace {
// Each update reads the position, adds a sixtieth of Velocity, applies the wrap or the clamp and
// writes the result back. The getter and setter must choose between UIRect and local position in
// the same way.
constexpr float kStepsPerSecond = 60;
}

engine::Vec2 ParallaxScrolling::anchoredPosition() const {
  if (const auto* rect = gameObject()->GetComponent<engine::UIRect>()) return rect->anchoredPosition;
  return {gameObject()->localPosition.x, gameObject()->localPosition.y};
}

void ParallaxScrolling::SetAnchoredPosition(engine::Vec2 p) {
  if (auto* rect = gameObject()->GetComponent<engine::UIRect>()) {
    rect->anchoredPosition = p;
  } else {
    gameObject()->localPosition.x = p.x;
    gameObject()->localPosition.y = p.y;
  }
}

void ParallaxScrolling::Update() {
  engine::Vec2 p = anchoredPosition();
  p.x += Velocity.x / kStepsPerSecond;
  p.y += Velocity.y / kStepsPerSecond;
  if (VerticalParallax) {
    // The wrap lands exactly on the opposite limit and drops the overshoot: with limits -10 and
    // 10, an x of 10.2 becomes -10, not -9.8.
    if (p.x < VerticalLimit.x) p.x = VerticalLimit.y;
    else if (p.x > VerticalLimit.y) p.x = VerticalLimit.x;
  } else {
    // x carries on as it moved this frame.
    if (p.y < HorizontalLimit.x) p.y = HorizontalLimit.x;
    else if (p.y > HorizontalLimit.y) p.y = HorizontalLimit.y;
  }
  SetAnchoredPosition(p);
}
