// SPDX-License-Identifier: MIT
#pragma once
// A 2D physics body on its GameObject (Box2D underneath).
//
//   Kinematic  held still by physics: the body follows its object's world position and
//              rotation (moved whenever the object's transform changes, between steps and
//              before point queries). Gravity and forces do not move it.
//   Dynamic    moved by gravity and forces; after each physics step its pose is written back
//              to the object through SetPosition/SetEulerAngles, so parents are respected.
//   Static     like Kinematic, for things that never move on their own.
//
// Colliders on the same object hang their shapes on this body. The body is in the world while
// the component is enabled and its object active (it is made lazily at the next physics sync,
// so set the fields freely in a template's builder). Units: world units, seconds, degrees.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class b2Body;

namespace engine {

class PhysicsWorld;
class Collider2D;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };

class Rigidbody2D : public Component {
 public:
  ~Rigidbody2D() override;

  // Fields may be written at any time; a change takes effect at the next physics sync (the
  // next step or point query).
  RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
  float gravityScale = 1.f;
  float mass = 1.f;  // whatever the colliders' areas, the body weighs this much
  // World units per second. Read back from the simulation after every step; writing it sets
  // the body's velocity at the next sync.
  Vec2 velocity;
  float angularVelocity = 0.f;  // degrees per second, counter-clockwise

  // Switching to Kinematic or Static stops the body where it is (velocity zeroed at the
  // next sync).
  void SetBodyType(RigidbodyType2D type) { bodyType = type; }
  bool isKinematic() const { return bodyType == RigidbodyType2D::Kinematic; }

  // A force applied for one physics tick of 0.02 s: the body receives the impulse
  // force * 0.02 (mass * velocity change) at the next step, at its centre. Forces added in
  // one frame sum up. Only a Dynamic body responds; for any other type the push is dropped.
  void AddForce(Vec2 force);
  static constexpr float kForceTick = 0.02f;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;  // set while registered
  int worldIndex_ = -1;
  b2Body* body_ = nullptr;
  // What the Box2D body was last given or last reported, to notice changes cheaply.
  Affine2D syncedMatrix_;
  Vec2 syncedScale_{1, 1};
  RigidbodyType2D appliedType_ = RigidbodyType2D::Dynamic;
  float appliedGravityScale_ = 1.f;
  float appliedMass_ = 1.f;
  Vec2 appliedVelocity_;
  float appliedAngularVelocity_ = 0.f;
  bool massDirty_ = true;
  Vec2 pendingImpulse_;
};

}  // namespace engine
