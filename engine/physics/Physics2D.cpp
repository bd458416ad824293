// SPDX-License-Identifier: MIT
#include "engine/physics/Physics2D.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::Physics2D {

// Forwards physics calls to the current engine's world, looked up afresh each time and
// dereferenced unchecked, so an engine must be current even when a QueryBatch is destroyed.
Collider2D* OverlapPoint(Vec2 point, int layerMask) {
  return Engine::Current()->physics().OverlapPoint(point, layerMask);
}

QueryBatch::QueryBatch() { Engine::Current()->physics().BeginQueryBatch(); }

QueryBatch::~QueryBatch() { Engine::Current()->physics().EndQueryBatch(); }

Vec2 gravity() { return Engine::Current()->physics().gravity(); }

void SetGravity(Vec2 gravity) { Engine::Current()->physics().SetGravity(gravity); }

}  // namespace engine::Physics2D
