// SPDX-License-Identifier: MIT
#include "engine/physics/Rigidbody2D.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Rigidbody2D::~Rigidbody2D() {
  if (world_) world_->Remove(*this);
}

void Rigidbody2D::AddForce(Vec2 force) { pendingImpulse_ = pendingImpulse_ + force * kForceTick; }

void Rigidbody2D::OnEnable() { gameObject()->engine().physics().Add(*this); }

void Rigidbody2D::OnDisable() {
  if (world_) world_->Remove(*this);
  // A push that never reached the simulation does not wait for the next enable.
  pendingImpulse_ = {};
}

}  // namespace engine
