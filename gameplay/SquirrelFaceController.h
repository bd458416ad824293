// SPDX-License-Identifier: MIT
#pragma once
// One squirrel face token: on activation it flies in a straight line to the counter's icon,
// arriving one second later whatever the distance, plays "End" and is removed 5 s later.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Sequence.h"

class SquirrelFaceController : public engine::Component {
 public:
  using NextAction = std::function<engine::Task()>;

  // Set up: the token's end, as a local position under the counter (the counter's icon).
  engine::Vec3 targetPosition;

  // Activation starts the flight to targetPosition, followed by Finish.
  void OnEnable() override;

  // Stops the token's running sequences and starts tweenToLocal with the same arguments.
  void moveToLocal(engine::Vec3 destination, float duration, engine::Vec3 manipulate, NextAction nextAction);
  // The flight: a straight line over one second of unscaled t; `speed` and `manipulate` do not
  // change it. Starts nextAction on arrival.
  engine::Task tweenToLocal(engine::Vec3 destination, float speed, engine::Vec3 manipulate, NextAction nextAction);
  // Plays "End", waits 5 s, destroys the token.
  engine::Task Finish();
};
