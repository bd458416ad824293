// SPDX-License-Identifier: MIT
// Physics: point queries against colliders, bodies held still and released, pushes, and the
// way bodies and objects keep each other's pose.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "tests/support/TestEngine.h"

using namespace engine;
using testing_support::TestEngine;

namespace {

// Builds small scenes of circles, boxes and bodies, then checks what point queries hit and where
// stepping leaves the objects. The helpers hang a collider, and for a ball a body too, on a new
// object, and HitName turns a query into a name that can be compared. Edits to poses and colliders
// must show in the next query without a step, while gravity and pushes act through engine.Step, 60
// of which make a second. Each test gets a new fixture and so a TestEngine of its own.
class PhysicsTest : public ::testing::Test {
 protected:
  TestEngine engine;

  // pos is relative to the parent when one is given, and radius is measured before the object's
  // scale. Tests take objects and components away through engine::Destroy and do not delete these
  // raw pointers.
  CircleCollider2D* Circle(const std::string& name, Vec3 pos, float radius, GameObject* parent = nullptr) {
    GameObject* obj = engine->CreateObject(name, parent);
    obj->localPosition = pos;
    auto* c = obj->AddComponent<CircleCollider2D>();
    c->radius = radius;
    return c;
  }
  BoxCollider2D* Box(const std::string& name, Vec3 pos, Vec2 size) {
    GameObject* obj = engine->CreateObject(name);
    obj->localPosition = pos;
    auto* b = obj->AddComponent<BoxCollider2D>();
    b->size = size;
    return b;
  }
  // A bubble-like body: held still, with a small circle.
  Rigidbody2D* HeldBall(Vec3 pos, GameObject* parent = nullptr) {
    CircleCollider2D* c = Circle("ball", pos, 0.2f, parent);
    auto* rb = c->gameObject()->AddComponent<Rigidbody2D>();
    // Writing the field is enough because the body has not been stepped yet; tests that release a
    // ball after a step go through SetBodyType.
    rb->bodyType = RigidbodyType2D::Kinematic;
    return rb;
  }
  static std::string HitName(Vec2 p) {
    Collider2D* hit = Physics2D::OverlapPoint(p);
    return hit ? hit->gameObject()->name : "";
  }
};

TEST_F(PhysicsTest, PointQueryHitsJustInsideAndMissesJustOutside) {
  Circle("circle", {1, 2, 0}, 0.5f);
  Box("box", {-1, -1, 0}, {2, 1});
  CircleCollider2D* big = Circle("scaled", {3, -3, 0}, 0.5f);
  big->gameObject()->localScale = {2, 2, 1};  // radius 1 in the world
  BoxCollider2D* turned = Box("turned", {-3, 3, 0}, {2, 0.5f});
  turned->gameObject()->localEulerAngles.z = 90;  // now 0.5 wide, 2 tall
  CircleCollider2D* shifted = Circle("offset", {0, 4, 0}, 0.25f);
  shifted->offset = {1, 0};

  // Pairs of points sit 0.01 either side of an edge: the circle at (1, 2) ends at x = 1.5, so 1.49
  // hits and 1.51 misses. (1.36, 2.36) is 0.36 * 1.414 = 0.509 from the centre, inside the
  // bounding square but outside the circle. (0.1, 4) would hit if the offset were ignored.
  struct Case {
    Vec2 point;
    const char* expect;
  } cases[] = {
      {{1.49f, 2}, "circle"},    {{1.51f, 2}, ""},      {{1, 2.49f}, "circle"},  {{1.36f, 2.36f}, ""},
      {{-1.99f, -1}, "box"},     {{-2.01f, -1}, ""},    {{-1, -0.51f}, "box"},   {{-1, -0.49f}, ""},
      {{-0.01f, -1.49f}, "box"}, {{0.01f, -1.49f}, ""}, {{3.99f, -3}, "scaled"}, {{4.01f, -3}, ""},
      {{-3, 3.99f}, "turned"},   {{-3, 4.01f}, ""},     {{-2.76f, 3}, "turned"}, {{-2.74f, 3}, ""},
      {{1.24f, 4}, "offset"},    {{0.1f, 4}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(HitName(c.point), c.expect) << "at (" << c.point.x << ", " << c.point.y << ")";
}

TEST_F(PhysicsTest, DisabledColliderAndInactiveObjectAreNotHit) {
  CircleCollider2D* c = Circle("target", {0, 0, 0}, 0.5f);
  ASSERT_EQ(HitName({0, 0}), "target");

  c->SetEnabled(false);
  EXPECT_EQ(HitName({0, 0}), "");
  EXPECT_FALSE(c->OverlapPoint({0, 0}));
  c->SetEnabled(true);
  EXPECT_EQ(HitName({0, 0}), "target");

  GameObject* parent = engine->CreateObject("parent");
  c->gameObject()->SetParent(parent);
  parent->SetActive(false);
  EXPECT_EQ(HitName({0, 0}), "");
  engine.Step();
  EXPECT_EQ(HitName({0, 0}), "");
  parent->SetActive(true);
  EXPECT_EQ(HitName({0, 0}), "target");

  // The fixture's member has the same name as the namespace. Before :: the language looks up just
  // namespaces and types, so this still reaches the free function.
  engine::Destroy(c->gameObject());
  engine.Step();
  EXPECT_EQ(HitName({0, 0}), "");
  // A collider without a Rigidbody2D also takes a body in the world, so the count shows that this
  // one went with its object.
  EXPECT_EQ(engine->physics().bodyCount(), 0);
}

TEST_F(PhysicsTest, NewestColliderWinsAndLayerMaskFilters) {
  Box("area", {0, 0, 0}, {4, 4});
  CircleCollider2D* ball = Circle("ball", {0, 0, 0}, 0.3f);
  EXPECT_EQ(HitName({0, 0}), "ball");
  EXPECT_EQ(HitName({1, 1}), "area");

  ball->gameObject()->layer = 3;
  // Clears bit 3 and leaves the other bits set, so the ball is passed over and the older box
  // beneath it answers.
  Collider2D* hit = Physics2D::OverlapPoint({0, 0}, ~(1 << 3));
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->gameObject()->name, "area");
}

// No engine.Step runs here, so the query itself must pick the edits up. World radius is radius
// times scale: 1 * 0.5 = 0.5 leaves 0.8 outside and 0.45 inside.
TEST_F(PhysicsTest, QuerySeesEditsMadeThisFrame) {
  CircleCollider2D* c = Circle("grow", {0, 0, 0}, 0.5f);
  EXPECT_EQ(HitName({0.8f, 0}), "");
  c->radius = 1.f;
  EXPECT_EQ(HitName({0.8f, 0}), "grow");
  c->gameObject()->localScale = {0.5f, 0.5f, 1};
  EXPECT_EQ(HitName({0.8f, 0}), "");
  EXPECT_EQ(HitName({0.45f, 0}), "grow");
  c->gameObject()->localPosition = {10, 0, 0};
  EXPECT_EQ(HitName({0.45f, 0}), "");
  EXPECT_EQ(HitName({10.45f, 0}), "grow");
}

TEST_F(PhysicsTest, ABatchOfQueriesSeesCollidersComeAndGoAndMovesOnceItEnds) {
  CircleCollider2D* c = Circle("first", {0, 0, 0}, 0.5f);
  {
    Physics2D::QueryBatch still;
    EXPECT_EQ(HitName({0, 0}), "first");
    // Joining and leaving still count inside a batch.
    Circle("second", {3, 0, 0}, 0.5f);
    EXPECT_EQ(HitName({3, 0}), "second");
    c->SetEnabled(false);
    EXPECT_EQ(HitName({0, 0}), "");
    c->SetEnabled(true);
    EXPECT_EQ(HitName({0, 0}), "first");
    c->gameObject()->localPosition = {10, 0, 0};  // moved inside a batch: not asked to be seen
  }
  EXPECT_EQ(HitName({0, 0}), "");
  EXPECT_EQ(HitName({10, 0}), "first");
}

TEST_F(PhysicsTest, KinematicBodyMovedWithItsParentIsFoundAtItsNewPlace) {
  GameObject* board = engine->CreateObject("board");
  Rigidbody2D* rb = HeldBall({1, 1, 0}, board);
  engine.Step();
  ASSERT_EQ(HitName({1, 1}), "ball");

  board->localPosition = {0, -0.5f, 0};  // the board scrolls; no physics step in between
  EXPECT_EQ(HitName({1, 0.5f}), "ball");
  EXPECT_EQ(HitName({1, 1.3f}), "");

  board->localEulerAngles.z = 90;  // (1, 1) local turns to (-1, 1) before the shift
  EXPECT_EQ(HitName({-1, 0.5f}), "ball");

  engine.Step(30);  // held still: gravity does not move it
  EXPECT_EQ(HitName({-1, 0.5f}), "ball");
  // The local height must stay 1; writing the world height back without undoing the parent's pose
  // would leave 0.5.
  EXPECT_FLOAT_EQ(rb->gameObject()->localPosition.y, 1.f);
}

TEST_F(PhysicsTest, ReleasedBodyFallsUnderGravity) {
  Rigidbody2D* rb = HeldBall({0, 0, 0});
  engine.Step(10);
  EXPECT_FLOAT_EQ(rb->gameObject()->position().y, 0.f);

  rb->SetBodyType(RigidbodyType2D::Dynamic);
  float last = 0;
  // A solver that updates speed before place falls 9.81 / 3600 * (1 + 2 + ... + 30) = 1.267 rather
  // than 1.226, and the tolerance of 0.06 below leaves room for that.
  for (int frame = 1; frame <= 30; ++frame) {
    engine.Step();
    float y = rb->gameObject()->position().y;
    EXPECT_LT(y, last) << "frame " << frame;
    last = y;
  }
  // Half a second of free fall: about g t^2 / 2 = 1.23 down, moving at about 4.9 per second.
  EXPECT_NEAR(last, -1.23f, 0.06f);
  EXPECT_NEAR(rb->velocity.y, -4.9f, 0.1f);
  EXPECT_NEAR(rb->gameObject()->position().x, 0.f, 1e-5f);
  EXPECT_EQ(HitName({0, last}), "ball");  // the shape went with it

  // The body is moving at about 4.9 per second here, and that speed must not carry it on once it
  // is held.
  rb->SetBodyType(RigidbodyType2D::Kinematic);  // held still again
  engine.Step(10);
  EXPECT_FLOAT_EQ(rb->gameObject()->position().y, last);
}

TEST_F(PhysicsTest, PushSendsTheBodyUpBeforeItFalls) {
  Rigidbody2D* rb = HeldBall({0, 0, 0});
  engine.Step();
  rb->SetBodyType(RigidbodyType2D::Dynamic);
  rb->AddForce({30, 180});  // impulse (0.6, 3.6) on a body of mass 1
  engine.Step();
  EXPECT_NEAR(rb->velocity.x, 0.6f, 0.01f);
  EXPECT_NEAR(rb->velocity.y, 3.6f - 9.81f / 60.f, 0.02f);

  float peak = 0;
  int peakFrame = 0;
  // Starts at 2 because the step that applied the push was frame 1; 3.6 / 9.81 = 0.37 seconds is
  // about 22 frames.
  for (int frame = 2; frame <= 60; ++frame) {
    engine.Step();
    float y = rb->gameObject()->position().y;
    if (y > peak) peak = y, peakFrame = frame;
  }
  // Up for about 3.6 / 9.81 s, to about 3.6^2 / (2 * 9.81) = 0.66, then down past the start.
  EXPECT_NEAR(peak, 0.66f, 0.05f);
  EXPECT_NEAR(peakFrame, 22, 2);
  EXPECT_LT(rb->gameObject()->position().y, 0.f);
  EXPECT_GT(rb->gameObject()->position().x, 0.5f);

  // Mass divides the push: the same force moves a heavier body less.
  Rigidbody2D* heavy = HeldBall({5, 0, 0});
  heavy->mass = 4;
  heavy->bodyType = RigidbodyType2D::Dynamic;
  heavy->AddForce({0, 180});
  engine.Step();
  EXPECT_NEAR(heavy->velocity.y, 0.9f - 9.81f / 60.f, 0.02f);

  // A held-still body ignores pushes.
  Rigidbody2D* held = HeldBall({-5, 0, 0});
  held->AddForce({0, 180});
  engine.Step(5);
  EXPECT_FLOAT_EQ(held->gameObject()->position().y, 0.f);
}

TEST_F(PhysicsTest, FallingBodyUnderAParentWritesBackThroughTheParent) {
  GameObject* holder = engine->CreateObject("holder");
  holder->localPosition = {2, 3, 0};
  holder->localEulerAngles.z = 90;
  holder->localScale = {2, 2, 1};
  // Scale, then turn, then shift: (0.5, 0) becomes (1, 0), then (0, 1), then (2, 4). A world fall
  // of 1.23 therefore has to land in local x, going from 0.5 to (2.77 - 3) / 2 = -0.115.
  Rigidbody2D* rb = HeldBall({0.5f, 0, 0}, holder);  // world (2, 4)
  rb->gameObject()->localPosition.z = -1;
  engine.Step();
  rb->SetBodyType(RigidbodyType2D::Dynamic);
  engine.Step(30);
  Vec3 world = rb->gameObject()->position();
  EXPECT_NEAR(world.x, 2.f, 1e-4f);
  EXPECT_NEAR(world.y, 4.f - 1.23f, 0.06f);
  // The fall is in two dimensions, so the depth set before the release must come through the
  // write-back unchanged.
  EXPECT_FLOAT_EQ(world.z, -1.f);
  EXPECT_EQ(HitName({2, world.y}), "ball");
}

TEST_F(PhysicsTest, SolidShapesStopFallingBodiesAndTriggersDoNot) {
  Box("floor", {0, -1, 0}, {4, 0.2f});
  BoxCollider2D* ghost = Box("ghost", {3, -1, 0}, {1, 0.2f});
  ghost->isTrigger = true;
  Rigidbody2D* onFloor = HeldBall({0, 0, 0});
  Rigidbody2D* throughGhost = HeldBall({3, 0, 0});
  onFloor->SetBodyType(RigidbodyType2D::Dynamic);
  throughGhost->SetBodyType(RigidbodyType2D::Dynamic);
  engine.Step(90);
  // The floor's top is at -0.9 and the ball's radius is 0.2, so it rests at -0.7. In the same 1.5
  // seconds free fall covers about 11, which takes the other ball far past the trigger.
  EXPECT_NEAR(onFloor->gameObject()->position().y, -1 + 0.1f + 0.2f, 0.03f);
  EXPECT_LT(throughGhost->gameObject()->position().y, -3.f);
  EXPECT_EQ(HitName({3, -1}), "ghost");  // a trigger still answers point queries
}

TEST_F(PhysicsTest, ColliderMovesOntoABodyAddedLater) {
  CircleCollider2D* c = Circle("late", {0, 0, 0}, 0.3f);
  engine.Step();
  EXPECT_EQ(c->attachedRigidbody(), nullptr);
  EXPECT_EQ(engine->physics().bodyCount(), 1);

  auto* rb = c->gameObject()->AddComponent<Rigidbody2D>();
  engine.Step(30);
  EXPECT_EQ(c->attachedRigidbody(), rb);
  // Still one: the body that held the lone collider has to go when the collider moves to the new
  // one, or two would be counted.
  EXPECT_EQ(engine->physics().bodyCount(), 1);
  EXPECT_LT(c->gameObject()->position().y, -1.f);  // dynamic by default

  // Destroys the component and leaves its object alive, so the collider must go back to standing
  // still at the place it fell to.
  engine::Destroy(rb);
  engine.Step();
  EXPECT_EQ(c->attachedRigidbody(), nullptr);
  float y = c->gameObject()->position().y;
  EXPECT_EQ(HitName({0, y}), "late");
  engine.Step(10);
  EXPECT_FLOAT_EQ(c->gameObject()->position().y, y);
}

}  // namespace
