// SPDX-License-Identifier: MIT
// How a bubble leaves the game: burst, fall, and the launch upwards after a won level.
#include <algorithm>
#include <vector>

#include "board/BoardHost.h"
#include "board/Bubble.h"
#include "board/PlayArea.h"
#include "data/BubbleIds.h"
#include "data/GlobalData.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"

namespace {
// Plays out the ways a bubble leaves the board as timed coroutines. kill waits its turn and bursts
// in place; drop and shootUp detach the bubble, free its physics body for a second, then hold it
// still and break it. ShowLoose and EndLoose bracket that second, while KeepBetweenWalls holds the
// bubble inside the rails. All three end by removing renderer and collider, destroying the object,
// setting pointsPaid and paying through the host if there is one. This step spaces bursts: a
// dieDelayCount of 3 waits 0.15 s.
constexpr float kPopStep = 0.05f;
// What a loose bubble keeps of its sideways speed when it meets a side wall.
constexpr float kWallBounce = 0.6f;
}  // namespace

// EndLoose does not reset loose_, so the order lift and the scaling, which both build on the
// current values, are applied once per bubble.
void Bubble::ShowLoose() {
  if (loose_) return;
  loose_ = true;
  engine::GameObject* go = gameObject();
  std::vector<engine::SpriteRenderer*> renderers;
  go->GetComponentsInChildren(renderers, true);
  for (engine::SpriteRenderer* r : renderers) r->sortingOrder += looseOrderLift;
  go->localScale = go->localScale * looseScale;
  // Created after the renderers were collected, so the mark's own sorting order is not lifted.
  if (LooseMark) looseMark_ = engine::Instantiate(LooseMark, go);
  StartSequence(KeepBetweenWalls());
}

void Bubble::EndLoose() {
  if (engine::GameObject* mark = looseMark_.get()) engine::Destroy(mark);
  looseMark_ = nullptr;
}

// After the physics step, before the frame is drawn: a loose bubble never shows across the
// rails, whatever push it was given.
engine::Task Bubble::KeepBetweenWalls() {
  constexpr float kLeft = PlayArea::LeftWall + PlayArea::WallMargin;
  constexpr float kRight = PlayArea::RightWall - PlayArea::WallMargin;
  // The loop has no exit of its own: once HoldBodyStill makes the body kinematic, it just skips
  // from frame to frame.
  while (true) {
    co_await engine::EndOfFrame();
    engine::GameObject* go = gameObject();
    auto* body = go->GetComponent<engine::Rigidbody2D>();
    if (!body || body->isKinematic()) continue;
    engine::Vec3 p = go->position();
    if (p.x >= kLeft && p.x <= kRight) continue;
    p.x = std::clamp(p.x, kLeft, kRight);
    go->SetPosition(p);
    // Clamping yields exactly kLeft or kRight, so equality tells which wall was met. At the left
    // wall a velocity.x of -2 becomes 1.2, while 1 already points inward and is kept; flipping it
    // would send the bubble back out.
    const bool outward = (p.x == kLeft) == (body->velocity.x < 0);
    if (outward) body->velocity.x = -body->velocity.x * kWallBounce;
  }
}

void Bubble::SetColliderEnabled(bool enabled) {
  if (auto* collider = gameObject()->GetComponent<engine::Collider2D>()) collider->SetEnabled(enabled);
}

void Bubble::SetBodyFree(engine::Vec2 force, bool push) {
  auto* body = gameObject()->GetComponent<engine::Rigidbody2D>();
  if (!body) return;
  // The type changes before the push because a kinematic body does not respond to forces.
  body->bodyType = engine::RigidbodyType2D::Dynamic;
  if (push) body->AddForce(force);
}

void Bubble::HoldBodyStill() {
  auto* body = gameObject()->GetComponent<engine::Rigidbody2D>();
  if (!body) return;
  // Kinematic also makes KeepBetweenWalls pass the bubble over; clearing both speeds keeps
  // leftover motion out of the break animation.
  body->bodyType = engine::RigidbodyType2D::Kinematic;
  body->velocity = {};
  body->angularVelocity = 0;
}

void Bubble::RemoveRendererAndCollider() {
  if (engine::GameObject* part = ShowingPart.get()) {
    if (auto* renderer = part->GetComponentInChildren<engine::SpriteRenderer>(true)) engine::Destroy(renderer);
  }
  if (auto* collider = gameObject()->GetComponent<engine::Collider2D>()) engine::Destroy(collider);
}

engine::Task Bubble::kill() {
  isMoving = false;
  markedToKill = true;
  co_await engine::Wait(static_cast<float>(dieDelayCount) * kPopStep);

  if (special == BubbleIds::kSpecialBlank) {
    if (BoardHost* c = Controller()) c->ReduceShootTrigger();
  } else if (special == BubbleIds::kSpecialRingSquirrel) {
    ClearPartChildren();
    if (BoardHost* c = Controller()) c->CreateSquirrelFace(gameObject()->position());
  }
  PlayBreakAnimation();
  ClearPartChildren();
  co_await engine::Wait(1.0f);

  RemoveRendererAndCollider();
  engine::Destroy(gameObject(), 1.0f);
  // Set even when no host is found, in which case no points are given.
  pointsPaid = true;
  if (BoardHost* c = Controller()) c->GiveBubblePoint(10);
}

engine::Task Bubble::drop() {
  isMoving = false;
  markedToKill = true;
  // Detached first, so that movement of the former parent no longer carries the loose bubble.
  gameObject()->SetParent(nullptr, true);
  SetColliderEnabled(true);
  SetBodyFree({engine::RandomRange::Float(-50.f, 50.f), 180.f}, true);
  ShowLoose();
  if (special == BubbleIds::kSpecialRingSquirrel) {
    ClearPartChildren();
    if (BoardHost* c = Controller()) c->CreateSquirrelFace(gameObject()->position());
  }
  co_await engine::Wait(1.0f);

  HoldBodyStill();
  EndLoose();
  PlayBreakAnimation();
  ClearPartChildren();
  if (isFreezed) {
    if (engine::GameObject* frost = Frosty.get()) frost->SetActive(false);
  }
  co_await engine::Wait(1.0f);

  RemoveRendererAndCollider();
  engine::Destroy(gameObject());
  pointsPaid = true;
  if (BoardHost* c = Controller()) c->GiveBubblePoint(10);
}

// Unlike drop, this leaves markedToKill and the part's children alone, and the caller chooses the
// points.
engine::Task Bubble::shootUp(int point) {
  isMoving = false;
  gameObject()->SetParent(nullptr, true);
  SetColliderEnabled(true);
  // Without a host (no game screen) it launches as after a puzzle.
  BoardHost* host = Controller();
  const GlobalData::GameMode mode = host ? host->PlayMode() : GlobalData::PUZZLE_MODE;
  if (mode == GlobalData::PUZZLE_MODE) {
    const float x = engine::RandomRange::Float(50.f, 100.f);
    const float y = engine::RandomRange::Float(330.f, 400.f);
    SetBodyFree({x, y}, true);
  } else if (mode == GlobalData::ENDLESS_MODE) {
    const float x = engine::RandomRange::Float(-100.f, 100.f);
    const float y = engine::RandomRange::Float(300.f, 400.f);
    SetBodyFree({x, y}, true);
  } else {
    // Any other mode frees the body without a push.
    SetBodyFree({}, false);
  }
  ShowLoose();
  co_await engine::Wait(1.0f);

  HoldBodyStill();
  EndLoose();
  PlayBreakAnimation();
  co_await engine::Wait(1.0f);

  RemoveRendererAndCollider();
  engine::Destroy(gameObject());
  pointsPaid = true;
  if (BoardHost* c = Controller()) c->GiveBubblePoint(point);
}
