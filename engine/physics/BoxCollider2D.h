// SPDX-License-Identifier: MIT
#pragma once
// An axis-aligned (in the object's frame) box of `size` world units at scale 1, centred on
// the object plus `offset`; it turns with the object.
#include "engine/physics/Collider2D.h"

namespace engine {

class BoxCollider2D : public Collider2D {
 public:
  Vec2 size{1, 1};

 private:
  b2Fixture* CreateFixture(b2Body& body, b2FixtureDef& def, Vec2 scale) const override;
  std::array<float, 2> ShapeParams() const override { return {size.x, size.y}; }
};

}  // namespace engine
