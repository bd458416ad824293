// SPDX-License-Identifier: MIT
#include "menus/StarParticle.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/UIRect.h"

void StarParticle::Start() {
  rtransform = gameObject()->GetComponent<engine::UIRect>();
  body_ = gameObject()->GetComponent<engine::Rigidbody2D>();
  Reset();
}

float StarParticle::anchoredY() const {
  return (rtransform ? rtransform->anchoredPosition.y : 0.f) + gameObject()->localPosition.y;
}

void StarParticle::Update() {
  if (anchoredY() < kResetBelow) Reset();
}

void StarParticle::Reset() {
  const float r = engine::RandomRange::Float(0, 1);
  engine::GameObject& self = *gameObject();
  // The body moves the object's own position, which lays out on top of the anchored one:
  // both go back to the start together.
  self.localPosition.x = 0;
  self.localPosition.y = 0;
  if (rtransform) {
    rtransform->anchoredPosition = {0, static_cast<float>(engine::RandomRange::Int(200, 300))};
    const float side = std::trunc(r * 50);
    rtransform->sizeDelta = {side, side};
  }
  if (body_) {
    body_->mass = (1 - r) * 0.5f;
    body_->velocity = {0, 0};
    body_->AddForce({static_cast<float>(engine::RandomRange::Int(-80, 80)), 0});
  }
}
