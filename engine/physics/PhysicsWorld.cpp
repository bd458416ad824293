// SPDX-License-Identifier: MIT
#include "engine/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <cassert>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {
namespace {

// Keeps a Box2D world in step with the components registered in it. Add and Remove maintain the
// lists and tear down Box2D objects; SyncTransforms makes or updates bodies, then shapes, then
// masses, since each stage reads what the one before left. Step syncs, applies pending impulses,
// simulates and writes poses back, while OverlapPoint syncs if needed and then searches. The
// synced, applied and built fields on the components remember what Box2D last received or
// reported, so a difference reveals an edit by the game.
b2BodyType ToBox2D(RigidbodyType2D type) {
  switch (type) {
    case RigidbodyType2D::Dynamic: return b2_dynamicBody;
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: return b2_staticBody;
  }
  return b2_staticBody;
}

// Compares exactly, without a tolerance, so even the smallest move counts as a change and reaches
// Box2D.
bool SameMatrix(const Affine2D& m, const Affine2D& n) {
  return m.a == n.a && m.b == n.b && m.c == n.c && m.d == n.d && m.tx == n.tx && m.ty == n.ty;
}

Vec2 PlanarScale(const GameObject& obj) {
  Vec3 s = obj.lossyScale();
  return {s.x, s.y};
}

// The body pose of an object: the matrix gives the position without another walk up the
// parents; the angle comes from the Euler angles so that no rounding creeps in from atan2.
void PlaceBody(b2Body& body, const GameObject& obj, const Affine2D& world) {
  body.SetTransform(b2Vec2(world.tx, world.ty), obj.eulerAngles().z * kDeg2Rad);
}

// Solver passes per step: more give stiffer contacts, fewer cost less time.
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

}  // namespace

struct PhysicsWorld::Impl {
  b2World world{b2Vec2(0.f, -9.81f)};
  // Order carries no meaning here: each component stores its own slot in worldIndex_, and removal
  // reshuffles the list.
  std::vector<Rigidbody2D*> bodies;
  std::vector<Collider2D*> colliders;
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() {
  // The engine tears its objects down first; anything still registered only loses its
  // pointers here (b2World frees the bodies themselves).
  for (Rigidbody2D* rb : impl_->bodies) {
    // With world_ null, a component destroyed after this world skips its call to Remove.
    rb->world_ = nullptr;
    rb->worldIndex_ = -1;
    rb->body_ = nullptr;
  }
  for (Collider2D* c : impl_->colliders) {
    c->world_ = nullptr;
    c->worldIndex_ = -1;
    c->fixture_ = nullptr;
    c->ownBody_ = nullptr;
    c->host_ = nullptr;
  }
}

Vec2 PhysicsWorld::gravity() const {
  b2Vec2 g = impl_->world.GetGravity();
  return {g.x, g.y};
}

void PhysicsWorld::SetGravity(Vec2 gravity) { impl_->world.SetGravity(b2Vec2(gravity.x, gravity.y)); }

int PhysicsWorld::bodyCount() const { return impl_->world.GetBodyCount(); }

// ---------------------------------------------------------------- registration

void PhysicsWorld::Add(Rigidbody2D& rb) {
  // Forces the next query to sync even inside an open batch; otherwise it would miss the newcomer.
  batchSynced_ = false;
  assert(rb.world_ == nullptr);
  rb.world_ = this;
  rb.worldIndex_ = static_cast<int>(impl_->bodies.size());
  impl_->bodies.push_back(&rb);
  // Shapes already on the object move from their own static bodies onto this one at the next
  // sync.
  for (const auto& comp : rb.gameObject()->components())
    if (auto* c = dynamic_cast<Collider2D*>(comp.get()); c && c->world_ == this) DestroyFixture(*c);
}

void PhysicsWorld::Remove(Rigidbody2D& rb) {
  batchSynced_ = false;
  if (rb.world_ != this) return;
  // Shapes go before the body, while their fixture pointers are still valid. A collider that stays
  // registered gets a static body of its own at the next sync.
  for (const auto& comp : rb.gameObject()->components())
    if (auto* c = dynamic_cast<Collider2D*>(comp.get()); c && c->host_ == &rb) DestroyFixture(*c);
  if (rb.body_) impl_->world.DestroyBody(rb.body_);
  rb.body_ = nullptr;
  auto& list = impl_->bodies;
  auto i = static_cast<size_t>(rb.worldIndex_);
  assert(i < list.size() && list[i] == &rb);
  // Removal in constant time: the last entry fills the gap and learns its new slot. When rb is
  // itself the last entry this writes to rb, so its index is reset to -1 only afterwards.
  list[i] = list.back();
  list[i]->worldIndex_ = static_cast<int>(i);
  list.pop_back();
  rb.worldIndex_ = -1;
  rb.world_ = nullptr;
}

void PhysicsWorld::Add(Collider2D& c) {
  batchSynced_ = false;
  assert(c.world_ == nullptr);
  c.world_ = this;
  c.worldIndex_ = static_cast<int>(impl_->colliders.size());
  impl_->colliders.push_back(&c);
}

void PhysicsWorld::Remove(Collider2D& c) {
  batchSynced_ = false;
  // Makes a repeated removal harmless, for example a disable followed by the destructor.
  if (c.world_ != this) return;
  DestroyFixture(c);
  auto& list = impl_->colliders;
  auto i = static_cast<size_t>(c.worldIndex_);
  assert(i < list.size() && list[i] == &c);
  list[i] = list.back();
  list[i]->worldIndex_ = static_cast<int>(i);
  list.pop_back();
  c.worldIndex_ = -1;
  c.world_ = nullptr;
}

// ---------------------------------------------------------------- building

void PhysicsWorld::BuildBody(Rigidbody2D& rb) {
  // Creates the body from the component's current fields and records the same values as applied,
  // so the next SyncBody finds nothing to change. Mass has to wait until the shapes exist, hence
  // the dirty flag.
  const GameObject& obj = *rb.gameObject();
  Affine2D m = obj.WorldMatrix();
  b2BodyDef def;
  def.type = ToBox2D(rb.bodyType);
  def.position.Set(m.tx, m.ty);
  def.angle = obj.eulerAngles().z * kDeg2Rad;
  def.linearVelocity.Set(rb.velocity.x, rb.velocity.y);
  def.angularVelocity = rb.angularVelocity * kDeg2Rad;
  def.gravityScale = rb.gravityScale;
  def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
  rb.body_ = impl_->world.CreateBody(&def);
  rb.syncedMatrix_ = m;
  rb.syncedScale_ = PlanarScale(obj);
  rb.appliedType_ = rb.bodyType;
  rb.appliedGravityScale_ = rb.gravityScale;
  rb.appliedVelocity_ = rb.velocity;
  rb.appliedAngularVelocity_ = rb.angularVelocity;
  rb.massDirty_ = true;
}

void PhysicsWorld::BuildCollider(Collider2D& c) {
  const GameObject& obj = *c.gameObject();
  Rigidbody2D* rb = obj.GetComponent<Rigidbody2D>();
  b2Body* body = nullptr;
  Vec2 scale;
  // A disabled Rigidbody2D is not registered, so its world_ fails this test and the shape falls
  // back to a static body.
  if (rb && rb->world_ == this && rb->body_) {
    c.host_ = rb;
    body = rb->body_;
    // Box2D bodies have no scale, so it is baked into the shape, and a later change of scale means
    // a rebuild.
    scale = rb->syncedScale_;
    rb->massDirty_ = true;
  } else {
    Affine2D m = obj.WorldMatrix();
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position.Set(m.tx, m.ty);
    def.angle = obj.eulerAngles().z * kDeg2Rad;
    c.ownBody_ = impl_->world.CreateBody(&def);
    c.syncedMatrix_ = m;
    body = c.ownBody_;
    scale = PlanarScale(obj);
  }
  b2FixtureDef def;
  def.density = 1.f;  // rescaled to the body's mass afterwards
  def.isSensor = c.isTrigger;
  // PointQuery casts this pointer back to Collider2D, so it must be set on every fixture made
  // here.
  def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
  c.fixture_ = c.CreateFixture(*body, def, scale);
  c.builtOffset_ = c.offset;
  c.builtTrigger_ = c.isTrigger;
  c.builtParams_ = c.ShapeParams();
  c.builtScale_ = scale;
}

void PhysicsWorld::DestroyFixture(Collider2D& c) {
  if (c.host_) {
    // A shared body stays alive for its other shapes, so only this fixture is removed, and the
    // mass is then due for recomputing.
    if (c.fixture_ && c.host_->body_) c.host_->body_->DestroyFixture(c.fixture_);
    c.host_->massDirty_ = true;
  }
  if (c.ownBody_) impl_->world.DestroyBody(c.ownBody_);  // takes its fixture with it
  c.fixture_ = nullptr;
  c.ownBody_ = nullptr;
  c.host_ = nullptr;
}

void PhysicsWorld::ApplyMass(Rigidbody2D& rb) {
  // The mass is recorded even for bodies that are not dynamic; a later switch of type marks it
  // dirty again, so it still gets applied.
  rb.massDirty_ = false;
  rb.appliedMass_ = rb.mass;
  if (rb.body_->GetType() != b2_dynamicBody) return;
  // Box2D derives mass from shape areas; the game wants a mass per body, whatever its size,
  // so the density-based figures are scaled as a whole (inertia scales with the mass).
  rb.body_->ResetMassData();
  b2MassData md;
  rb.body_->GetMassData(&md);
  // A mass of zero or less becomes a tiny positive one, so a dynamic body still has a finite
  // response to impulses.
  float mass = rb.mass > 0.f ? rb.mass : 1e-4f;
  if (md.mass > 0.f) {
    // Example: a centred 2 by 1 box at density 1 has mass 2 and inertia 0.833; for a wanted mass
    // of 5 the inertia is multiplied by 2.5, giving 2.083.
    md.I *= mass / md.mass;
  } else {
    md.center.SetZero();
    md.I = 0.f;
  }
  md.mass = mass;
  rb.body_->SetMassData(&md);
}

// ---------------------------------------------------------------- sync

void PhysicsWorld::SyncBody(Rigidbody2D& rb) {
  b2Body& body = *rb.body_;
  const GameObject& obj = *rb.gameObject();
  // The type comes first: the velocities it zeroes are picked up by the comparisons further down,
  // which pass them on to Box2D.
  if (rb.bodyType != rb.appliedType_) {
    body.SetType(ToBox2D(rb.bodyType));
    rb.appliedType_ = rb.bodyType;
    rb.massDirty_ = true;
    if (rb.bodyType != RigidbodyType2D::Dynamic) {
      // Box2D lets a kinematic body coast on; ours is held still where it is.
      rb.velocity = {};
      rb.angularVelocity = 0.f;
    }
  }
  Affine2D m = obj.WorldMatrix();
  if (!SameMatrix(m, rb.syncedMatrix_)) {
    PlaceBody(body, obj, m);
    rb.syncedMatrix_ = m;
    rb.syncedScale_ = PlanarScale(obj);
  }
  if (rb.gravityScale != rb.appliedGravityScale_) {
    body.SetGravityScale(rb.gravityScale);
    rb.appliedGravityScale_ = rb.gravityScale;
  }
  if (rb.mass != rb.appliedMass_) rb.massDirty_ = true;
  // Only a velocity the game has edited is sent; WriteBack stores the simulated one in both
  // fields, so it does not look like an edit.
  if (!(rb.velocity == rb.appliedVelocity_)) {
    body.SetLinearVelocity(b2Vec2(rb.velocity.x, rb.velocity.y));
    rb.appliedVelocity_ = rb.velocity;
  }
  if (rb.angularVelocity != rb.appliedAngularVelocity_) {
    body.SetAngularVelocity(rb.angularVelocity * kDeg2Rad);
    rb.appliedAngularVelocity_ = rb.angularVelocity;
  }
}

void PhysicsWorld::SyncCollider(Collider2D& c) {
  if (!c.fixture_) {
    BuildCollider(c);
    return;
  }
  Vec2 scale = c.builtScale_;
  if (c.host_) {
    // SyncBody has already refreshed the host's scale during this sync, and moving the host
    // carries its fixtures along.
    scale = c.host_->syncedScale_;
  } else if (c.ownBody_) {
    const GameObject& obj = *c.gameObject();
    Affine2D m = obj.WorldMatrix();
    if (!SameMatrix(m, c.syncedMatrix_)) {
      PlaceBody(*c.ownBody_, obj, m);
      c.syncedMatrix_ = m;
      scale = PlanarScale(obj);
    }
  }
  // Position and rotation alone keep the fixture; a new scale, offset, trigger flag or size
  // replaces it, because the built shape has these baked in.
  if (!(scale == c.builtScale_) || !(c.offset == c.builtOffset_) || c.isTrigger != c.builtTrigger_ ||
      c.ShapeParams() != c.builtParams_) {
    DestroyFixture(c);
    BuildCollider(c);
  }
}

void PhysicsWorld::SyncTransforms() {
  // Bodies first, so that new shapes find the body they hang on.
  for (Rigidbody2D* rb : impl_->bodies) {
    if (!rb->body_) BuildBody(*rb);
    else SyncBody(*rb);
  }
  for (Collider2D* c : impl_->colliders) SyncCollider(*c);
  // Runs last, since building or dropping any shape above may have marked its host dirty.
  for (Rigidbody2D* rb : impl_->bodies)
    if (rb->massDirty_) ApplyMass(*rb);
}

// ---------------------------------------------------------------- step

void PhysicsWorld::WriteBack(Rigidbody2D& rb) {
  b2Body& body = *rb.body_;
  if (body.GetType() == b2_staticBody) return;
  b2Vec2 v = body.GetLinearVelocity();
  float w = body.GetAngularVelocity();
  rb.velocity = {v.x, v.y};
  rb.angularVelocity = w * kRad2Deg;
  // Marks the simulated velocity as already applied, or the next sync would take it for a change
  // made by the game.
  rb.appliedVelocity_ = rb.velocity;
  rb.appliedAngularVelocity_ = rb.angularVelocity;
  // Held-still bodies at rest (the common case: a board full of them) cost nothing more.
  if (!body.IsAwake() || (body.GetType() == b2_kinematicBody && v.x == 0 && v.y == 0 && w == 0)) return;
  GameObject& obj = *rb.gameObject();
  b2Vec2 p = body.GetPosition();
  // Box2D knows only the plane, so the object's z is kept, as are its x and y rotations below.
  obj.SetPosition({p.x, p.y, obj.position().z});
  Vec3 e = obj.eulerAngles();
  float angle = body.GetAngle();
  if (std::abs(angle - e.z * kDeg2Rad) > 1e-6f) obj.SetEulerAngles({e.x, e.y, angle * kRad2Deg});
  // Taken from the object after the write, so the next sync does not see this move as one made by
  // the game and place the body again.
  rb.syncedMatrix_ = obj.WorldMatrix();
}

void PhysicsWorld::Step(float dt) {
  // Guarantees that every registered Rigidbody2D has a body, which the loops below dereference
  // without a check. Edited velocities are set here too, so impulses add to them.
  SyncTransforms();
  for (Rigidbody2D* rb : impl_->bodies) {
    if (rb->pendingImpulse_ == Vec2{}) continue;
    // Example: AddForce of 50 leaves an impulse of 1, which changes the velocity of a body of mass
    // 2 by 0.5. The final argument wakes a sleeping body.
    if (rb->body_->GetType() == b2_dynamicBody)
      rb->body_->ApplyLinearImpulseToCenter(b2Vec2(rb->pendingImpulse_.x, rb->pendingImpulse_.y), true);
    // Cleared for other body types as well, so a push is dropped rather than saved until the body
    // turns dynamic.
    rb->pendingImpulse_ = {};
  }
  impl_->world.Step(dt, kVelocityIterations, kPositionIterations);
  for (Rigidbody2D* rb : impl_->bodies) WriteBack(*rb);
}

// ---------------------------------------------------------------- queries

namespace {

class PointQuery final : public b2QueryCallback {
 public:
  PointQuery(b2Vec2 point, int layerMask) : point_(point), mask_(static_cast<unsigned>(layerMask)) {}
  // Called for each fixture whose bounding box meets the search box. Returning true continues the
  // search, which must see all candidates because Box2D reports them in no useful order.
  bool ReportFixture(b2Fixture* fixture) override {
    auto* c = reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
    if (!c) return true;
    int layer = c->gameObject()->layer;
    // The range check comes before the shift, which is undefined for a negative count or one of 32
    // and above.
    if (layer < 0 || layer > 31 || ((mask_ >> layer) & 1u) == 0) return true;
    // Bounding boxes are larger than the shapes, so the exact test decides.
    if (!fixture->TestPoint(point_)) return true;
    if (!best || c->creationSerial() > best->creationSerial()) best = c;
    return true;
  }
  Collider2D* best = nullptr;

 private:
  b2Vec2 point_;
  unsigned mask_;
};

}  // namespace

void PhysicsWorld::EndQueryBatch() {
  // Only the outermost end drops the synced state: from depth 2 the first call leaves it, the
  // second clears it. A surplus call at depth 0 does nothing.
  if (batchDepth_ > 0 && --batchDepth_ == 0) batchSynced_ = false;
}

Collider2D* PhysicsWorld::OverlapPoint(Vec2 point, int layerMask) {
  // Inside a batch nothing moves between queries: one sync serves them all.
  if (!batchSynced_) SyncTransforms();
  // Outside a batch this stays false, so each query syncs again.
  batchSynced_ = batchDepth_ > 0;
  b2Vec2 p(point.x, point.y);
  PointQuery query(p, layerMask);
  b2AABB box;
  // A sliver of width around the point is enough for the broad search; TestPoint still uses the
  // point itself.
  box.lowerBound = p - b2Vec2(1e-4f, 1e-4f);
  box.upperBound = p + b2Vec2(1e-4f, 1e-4f);
  impl_->world.QueryAABB(&query, box);
  return query.best;
}

}  // namespace engine
