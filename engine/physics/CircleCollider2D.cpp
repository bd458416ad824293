// SPDX-License-Identifier: MIT
#include "engine/physics/CircleCollider2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace engine {

// Builds a circle fixture on the given body: radius 0.5 under scale (2, -3) becomes 1.5, while the
// offset scales per axis and keeps the sign.
b2Fixture* CircleCollider2D::CreateFixture(b2Body& body, b2FixtureDef& def, Vec2 scale) const {
  b2CircleShape shape;
  float k = std::max(std::abs(scale.x), std::abs(scale.y));
  shape.m_radius = std::max(radius * k, 0.f);
  shape.m_p.Set(offset.x * scale.x, offset.y * scale.y);
  def.shape = &shape;
  return body.CreateFixture(&def);
}

}  // namespace engine
