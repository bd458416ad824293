// SPDX-License-Identifier: MIT
#pragma once
// A circle of `radius` world units at scale 1, centred on the object plus `offset`. Under a
// non-uniform scale the radius follows the larger of |scale.x| and |scale.y|.
#include "engine/physics/Collider2D.h"

namespace engine {

class CircleCollider2D : public Collider2D {
 public:
  float radius = 0.5f;

 private:
  b2Fixture* CreateFixture(b2Body& body, b2FixtureDef& def, Vec2 scale) const override;
  std::array<float, 2> ShapeParams() const override { return {radius, 0.f}; }
};

}  // namespace engine
