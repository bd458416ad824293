// SPDX-License-Identifier: MIT
#pragma once
// A plain-text script of input, one event a line, each at a frame number:
//   <frame> down <x> <y> | move <x> <y> | up <x> <y>   pointer at a world position
//   <frame> touch down|move|up <x> <y>                 a finger at a world position
//   <frame> back                                       the back key
//   <frame> fire <degrees>                             aim along that angle from the launcher,
//                                                      press inside the aiming area, release there
//   <frame> press <operation>                          press and release the centre of the shown,
//                                                      pressable control bound to the operation
//                                                      ("PlayGame"; a map button is "Select7")
//   <frame> tap <operation>                            the same, by a finger
//   <frame> key <name> down|up                         a key (Left, Right, Up, Down, PageUp,
//                                                      PageDown, A, D, S, W, Space, Enter, Tab, P,
//                                                      M, F3, F11, Shift, Escape)
//   <frame> pad <button> down|up                       a pad button (A, B, X, Y, Start, Select,
//                                                      DpadUp, DpadDown, DpadLeft, DpadRight, LB, RB)
//   <frame> pad stick <x> <y>                          the left stick, each axis -1..1, y up
// '#' starts a comment. Events run in file order; a `fire` waits (from its frame on) until a
// bubble is ready at the launcher and play is live, a `press` or `tap` until its control can be
// pressed and has come to rest (a dialog popping in moves its buttons), and the events after
// them wait with them. An operation no control of the game performs is an error when the
// script is read.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Engine;
}

namespace app {

struct ScriptEvent {
  enum class Kind { Down, Move, Up, TouchDown, TouchMove, TouchUp, Back, Fire, Press, Key, Pad, Stick } kind;
  long long frame = 0;
  engine::Vec2 world;  // the pointer's world position, or the stick's axes
  int code = 0;        // the key or pad button
  bool pressed = false;
  float degrees = 0;
  std::string operation;
  bool byFinger = false;  // a `tap`: the press is a finger's
  int line = 0;
};

// What `fire` and `press` need from the game: whether a shot can be fired now, the world point
// to press for an angle (inside the aiming area) or none, whether an operation names a control
// of the game, and the drawable pixel to press for it now or none.
struct FireHooks {
  std::function<bool()> ready;
  std::function<std::optional<engine::Vec2>(float degrees)> aimPoint;
  std::function<bool(const std::string& operation)> knownOperation;
  std::function<std::optional<engine::Vec2>(const std::string& operation)> pressPoint;
};

class InputScript {
 public:
  // The last frame a script may name: a day of play at 60 frames a second.
  static constexpr long long kMaxFrame = 60LL * 60 * 60 * 24;

  // Parses the whole text; on a bad line returns false with "line N: ..." in `error`. With
  // `hooks.knownOperation`, a `press` of an operation it does not know is a bad line. Refused
  // too: a frame past kMaxFrame, a position that is not finite or lies far outside the view,
  // a `fire` angle outside the aiming limits (AimLimits).
  bool Parse(const std::string& text, std::string& error, const FireHooks& hooks = {});
  // Queues the events due in the coming frame into the engine's input. Call before Step().
  void Feed(engine::Engine& engine, const FireHooks& hooks);
  bool finished() const { return next_ >= events_.size() && !releasePending_; }
  bool empty() const { return events_.empty(); }
  // The last event's frame and line (0 for an empty script).
  long long lastFrame() const { return events_.empty() ? 0 : events_.back().frame; }
  int lastLine() const { return events_.empty() ? 0 : events_.back().line; }
  // The next event is a `fire` or a `press` that cannot act now (play is not live, the
  // control is not there). Once the game rests with nothing left to happen on its own, it
  // never will, and every event after it waits with it.
  bool NextEventBlocked(const FireHooks& hooks) const;
  // The script line of the next event to play; 0 when finished.
  int NextLine() const { return next_ < events_.size() ? events_[next_].line : 0; }
  const std::vector<ScriptEvent>& events() const { return events_; }

 private:
  std::vector<ScriptEvent> events_;
  size_t next_ = 0;
  // Scripted fingers are this one finger.
  static constexpr int kScriptFinger = 0;
  bool releasePending_ = false;
  bool releaseByFinger_ = false;
  engine::Vec2 releaseAt;  // world, for `fire`
  bool releaseInPixels_ = false;
  engine::Vec2 releasePixel_;              // for `press`
  std::optional<engine::Vec2> pressSeen_;  // where the awaited control stood last frame
  int pressWaited_ = 0;
};

}  // namespace app
