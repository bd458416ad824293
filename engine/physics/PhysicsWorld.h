// SPDX-License-Identifier: MIT
#pragma once
// The 2D physics world (Box2D): bodies for Rigidbody2D / Collider2D components, stepped once
// per frame after the sequences; the point query the aiming and swap areas use.
//
// Components register themselves while enabled on an active object. Box2D objects are made
// lazily at the next sync; a sync runs at the start of every Step and of every point query,
// so a query sees what was created or moved earlier in the frame without a step. The sync
// only touches a body when its object's world transform changed since the last sync.
#include <memory>

#include "engine/core/Math.h"

namespace engine {

class Collider2D;
class Rigidbody2D;

class PhysicsWorld {
 public:
  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // Moves held-still bodies to their objects, steps the world by `dt` seconds, writes free
  // bodies back to their objects.
  void Step(float dt);
  // The enabled collider (of an active object, on a layer in `layerMask`) containing the
  // point, or null. When several overlap, the one created last wins.
  Collider2D* OverlapPoint(Vec2 point, int layerMask = ~0);
  // A run of point queries with nothing moved between them (a sweep over many points): while a
  // batch is open, only the first query after a body or collider joined or left brings Box2D
  // up to date. Whoever opens a batch moves and edits nothing until it ends. Batches nest.
  void BeginQueryBatch() { ++batchDepth_; }
  void EndQueryBatch();

  Vec2 gravity() const;
  void SetGravity(Vec2 gravity);

  // Brings Box2D up to date with the objects now: makes bodies and shapes for components that
  // joined since the last sync, moves bodies whose objects moved, applies edited fields.
  // Step and OverlapPoint call it themselves.
  void SyncTransforms();

  // Box2D bodies currently in the world (bodies of Rigidbody2D plus colliders' own static
  // bodies), as of the last sync.
  int bodyCount() const;

  // ---- used by the components' enable/disable hooks
  void Add(Rigidbody2D& body);
  void Remove(Rigidbody2D& body);
  void Add(Collider2D& collider);
  void Remove(Collider2D& collider);

  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  void BuildBody(Rigidbody2D& rb);
  void BuildCollider(Collider2D& c);
  void DestroyFixture(Collider2D& c);
  void SyncBody(Rigidbody2D& rb);
  void SyncCollider(Collider2D& c);
  void ApplyMass(Rigidbody2D& rb);
  void WriteBack(Rigidbody2D& rb);

  std::unique_ptr<Impl> impl_;
  int batchDepth_ = 0;
  bool batchSynced_ = false;  // synced inside the open batch, with no body or collider come or gone since
};

}  // namespace engine
