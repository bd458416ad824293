// SPDX-License-Identifier: MIT
#include "menus/MovingQueue.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace {
// Runs a move as a sequence that works out each frame's position from the fixed start point and
// the elapsed time, so rounding errors do not build up.
constexpr float kArrivedDistance = 0.05f;
}

// With T = 2, t = 0.5 gives 0.5, t = 1 gives the peak of 1 and t = 1.5 gives 0.5 again.
float MovingQueue::Triangle(float t, float T) {
  if (T <= 0) return 0;
  float phase = std::fmod(std::max(t, 0.f), T);
  return phase <= T / 2 ? phase : T - phase;
}

void MovingQueue::moveTo(engine::Vec3 destination, float duration, engine::Vec3 manipulate, NextAction nextAction) {
  // This also ends a follow-up started by an earlier local move, since that runs on this component
  // too.
  StopAllSequences();
  StartSequence(Tween(destination, duration, manipulate, false, std::move(nextAction)));
}

void MovingQueue::moveToLocal(engine::Vec3 destination, float duration, engine::Vec3 manipulate,
                              NextAction nextAction) {
  StopAllSequences();
  StartSequence(Tween(destination, duration, manipulate, true, std::move(nextAction)));
}

engine::Task MovingQueue::Tween(engine::Vec3 destination, float duration, engine::Vec3 manipulate, bool local,
                                NextAction nextAction) {
  engine::GameObject* self = gameObject();
  auto get = [self, local] { return local ? self->localPosition : self->position(); };
  auto set = [self, local](engine::Vec3 p) {
    if (local) self->localPosition = p;
    else self->SetPosition(p);
  };
  float t = 0;
  const engine::Vec3 start = get();
  // A move that starts within 0.05 of its destination, or has a zero duration, skips the loop and
  // snaps there, so t / duration never divides by zero.
  while (engine::Vec3::Distance(get(), destination) >= kArrivedDistance && t < duration) {
    const float dt = engine::Time::deltaTime();
    t += dt;
    TimeMoved += dt;
    const float along = std::min(1.f, t / duration);
    // The peak is half the duration, capped at 1: a 1 second move reaches half of `manipulate`,
    // while a 4 second move holds all of it from second 1 to second 3.
    const float arc = std::min(1.f, Triangle(t, duration));
    set(start + (destination - start) * along + manipulate * arc);
    co_await engine::NextFrame();
  }
  set(destination);
  // Only the local move chains its follow-up; the world move has never needed one.
  if (local && nextAction) StartSequence(nextAction());
}
