// SPDX-License-Identifier: MIT
#pragma once
// Tween mover: glides the object it sits on to a destination over a given time, in a straight
// line with an optional arc, as a timed sequence of this component. Used for the game
// screen's opening pan of the view and the level map's squirrel icon.
//
// Motion is on the game clock (frame time); a move stops when its object is destroyed.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Sequence.h"

class MovingQueue : public engine::Component {
 public:
  // A follow-up sequence, made when the move ends (an empty function is "none").
  using NextAction = std::function<engine::Task()>;

  // Total time spent moving, over every move of this component; never reset.
  float TimeMoved = 0;

  // Stops the current move where it stands and starts a world-space move to `destination`
  // over `duration` seconds. `manipulate` is the arc offset, reached (capped at one second's
  // worth) half-way through. The world-space move ignores `nextAction`.
  void moveTo(engine::Vec3 destination, float duration, engine::Vec3 manipulate, NextAction nextAction = {});
  // The same in the parent's space; `nextAction` is started on this component at the end.
  void moveToLocal(engine::Vec3 destination, float duration, engine::Vec3 manipulate, NextAction nextAction = {});
  // Stops the current move where it stands.
  void Stop() { StopAllSequences(); }

  // Arc factor at time t of a move of duration T: a triangle wave 0 -> T/2 -> 0 over T.
  static float Triangle(float t, float T);

 private:
  engine::Task Tween(engine::Vec3 destination, float duration, engine::Vec3 manipulate, bool local,
                     NextAction nextAction);
};
