// SPDX-License-Identifier: MIT
#include "engine/physics/BoxCollider2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace engine {

b2Fixture* BoxCollider2D::CreateFixture(b2Body& body, b2FixtureDef& def, Vec2 scale) const {
  // Box2D needs a polygon with some area; a flattened box keeps a sliver of it.
  constexpr float kMinHalfExtent = 0.5f * b2_linearSlop;
  float hx = std::max(0.5f * std::abs(size.x * scale.x), kMinHalfExtent);
  float hy = std::max(0.5f * std::abs(size.y * scale.y), kMinHalfExtent);
  b2PolygonShape shape;
  shape.SetAsBox(hx, hy, b2Vec2(offset.x * scale.x, offset.y * scale.y), 0.f);
  def.shape = &shape;
  return body.CreateFixture(&def);
}

}  // namespace engine
