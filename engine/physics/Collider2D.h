// SPDX-License-Identifier: MIT
#pragma once
// Base of the 2D collision shapes. A collider hangs its shape on the Rigidbody2D of its own
// object when there is one (and it is enabled); otherwise it gets a static body of its own
// that follows the object's world pose. Shapes scale with the object's lossy scale and move
// with `offset` (in the object's local units).
//
// A collider is in the world while it is enabled and its object active; a disabled collider
// neither collides nor answers point queries. A trigger (isTrigger) is a Box2D sensor: it
// answers point queries but pushes nothing. Changes to the public fields take effect at the
// next physics sync (step or point query).
#include <array>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class b2Body;
class b2Fixture;
struct b2FixtureDef;

namespace engine {

class PhysicsWorld;
class Rigidbody2D;

class Collider2D : public Component {
 public:
  ~Collider2D() override;

  Vec2 offset;
  bool isTrigger = false;

  // The body this shape hangs on, or null when it uses a static body of its own (or is not
  // in the world).
  Rigidbody2D* attachedRigidbody() const { return host_; }
  // Whether the shape, as it stands now, contains the world point. False when not in the
  // world.
  bool OverlapPoint(Vec2 point);
  // Order of creation: when several colliders contain a queried point, the highest wins.
  uint64_t creationSerial() const { return serial_; }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  Collider2D();

 private:
  friend class PhysicsWorld;
  // Adds this shape to `body`, with its offset and size multiplied by `scale`.
  virtual b2Fixture* CreateFixture(b2Body& body, b2FixtureDef& def, Vec2 scale) const = 0;
  // The shape's own size fields, compared between syncs to notice edits.
  virtual std::array<float, 2> ShapeParams() const = 0;

  uint64_t serial_;
  PhysicsWorld* world_ = nullptr;  // set while registered
  int worldIndex_ = -1;
  b2Fixture* fixture_ = nullptr;
  b2Body* ownBody_ = nullptr;  // static body when no Rigidbody2D carries the shape
  Rigidbody2D* host_ = nullptr;
  // As built, to notice changes.
  Vec2 builtOffset_;
  bool builtTrigger_ = false;
  std::array<float, 2> builtParams_{};
  Vec2 builtScale_{1, 1};
  Affine2D syncedMatrix_;  // own body only
};

}  // namespace engine
