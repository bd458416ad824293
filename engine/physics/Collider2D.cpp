// SPDX-License-Identifier: MIT
#include "engine/physics/Collider2D.h"

#include <box2d/box2d.h>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {
// Registers colliders with the engine's physics world while enabled and numbers them by creation.
uint64_t g_nextSerial = 0;  // main thread only
}

Collider2D::Collider2D() : serial_(++g_nextSerial) {}

Collider2D::~Collider2D() {
  if (world_) world_->Remove(*this);
}

void Collider2D::OnEnable() { gameObject()->engine().physics().Add(*this); }

void Collider2D::OnDisable() {
  if (world_) world_->Remove(*this);
}

// Syncs first, because the fixture may not exist yet or may lag behind the object's latest move.
bool Collider2D::OverlapPoint(Vec2 point) {
  if (!world_) return false;
  world_->SyncTransforms();
  return fixture_ && fixture_->TestPoint(b2Vec2(point.x, point.y));
}

}  // namespace engine
