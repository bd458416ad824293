// SPDX-License-Identifier: MIT
#include "gameplay/SquirrelFaceController.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace {
constexpr float kArrivedDistance = 0.1f;
constexpr float kFlightDuration = 1.f;
constexpr float kLinger = 5.f;

engine::Vec3 Lerp(engine::Vec3 a, engine::Vec3 b, float t) {
  // A long frame can carry t past 1; the clamp stops the token at its goal instead of beyond it.
  t = std::clamp(t, 0.f, 1.f);
  return a + (b - a) * t;
}
}  // namespace

void SquirrelFaceController::OnEnable() {
  // Finish is passed as the next action, so its 5 s begin on arrival and not on activation.
  moveToLocal(targetPosition, kFlightDuration, {0, 0, 0}, [this] { return Finish(); });
}

void SquirrelFaceController::moveToLocal(engine::Vec3 destination, float duration, engine::Vec3 manipulate,
                                         NextAction nextAction) {
  // Two flights at once would both write localPosition, so the earlier one has to stop first.
  StopAllSequences();
  StartSequence(tweenToLocal(destination, duration, manipulate, std::move(nextAction)));
}

engine::Task SquirrelFaceController::tweenToLocal(engine::Vec3 destination, float speed, engine::Vec3 manipulate,
                                                  NextAction nextAction) {
  (void)speed;
  (void)manipulate;
  engine::GameObject* self = gameObject();
  float t = 0;
  // Read as the flight begins, so the token must be placed before it is activated, as
  // CreateSquirrelFaceAt does.
  const engine::Vec3 start = self->localPosition;
  for (;;) {
    // Tested before moving: a token already within 0.1 of the goal skips the flight, and one that
    // reaches it is snapped and handed on when the loop next runs, a frame later.
    if (engine::Vec3::Distance(self->localPosition, destination) < kArrivedDistance) {
      self->localPosition = destination;
      // Runs as a sequence of its own, because this one ends on the next line.
      if (nextAction) StartSequence(nextAction());
      co_return;
    }
    // t is the fraction itself: the token always takes one second.
    t += engine::Time::deltaTime();
    self->localPosition = Lerp(start, destination, t);
    co_await engine::NextFrame();
  }
}

engine::Task SquirrelFaceController::Finish() {
  if (auto* anim = gameObject()->GetComponentInChildren<engine::Animator>(true)) {
    anim->SetEnabled(true);
    anim->Play("End");
  }
  // Reached with or without an animator, so the token is removed either way.
  co_await engine::Wait(kLinger);
  engine::Destroy(gameObject());
}
