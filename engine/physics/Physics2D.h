// SPDX-License-Identifier: MIT
#pragma once
// Static-style physics helpers for game code; all go through Engine::Current()->physics().
// Brings in the collider classes, since callers use what a query returns.
#include "engine/core/Math.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"

namespace engine {
namespace Physics2D {

constexpr int kAllLayers = ~0;

// The enabled collider of an active object containing the world point, or null. Only
// objects whose `layer` bit is set in `layerMask` count. When several contain the point, the
// most recently created one wins. Sees colliders made or moved earlier in this frame.
Collider2D* OverlapPoint(Vec2 point, int layerMask = kAllLayers);

// Held over a sweep of many OverlapPoint queries that moves and edits nothing in between:
// the bodies are brought up to date once instead of at every query (PhysicsWorld::BeginQueryBatch).
class QueryBatch {
 public:
  QueryBatch();
  ~QueryBatch();
  QueryBatch(const QueryBatch&) = delete;
  QueryBatch& operator=(const QueryBatch&) = delete;
};

// World units per second squared; (0, -9.81) by default.
Vec2 gravity();
void SetGravity(Vec2 gravity);

}  // namespace Physics2D
}  // namespace engine
