#pragma once
// A plain-text script of input, one event a line, each at a frame number:
//   <frame> down <x> <y> | move <x> <y> | up <x> <y>   pointer at a world position
//   <frame> back                                       the back key
//   <frame> fire <degrees>                             aim along that angle from the launcher,
//                                                      press inside the aiming area, release there
//   <frame> key <name> down|up                         a key (Left, Right, Up, Down, A, D, S, W,
//                                                      Space, Enter, Tab, P, M, F11, Shift, Escape)
//   <frame> pad <button> down|up                       a pad button (A, B, X, Y, Start, Select,
//                                                      DpadUp, DpadDown, DpadLeft, DpadRight, LB, RB)
//   <frame> pad stick <x> <y>                          the left stick, each axis -1..1, y up
// '#' starts a comment. Events run in file order; a `fire` waits (from its frame on) until a
// bubble is ready at the launcher and play is live, and the events after it wait with it.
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
  enum class Kind { Down, Move, Up, Back, Fire, Key, Pad, Stick } kind;
  long long frame = 0;
  engine::Vec2 world;  // the pointer's world position, or the stick's axes
  int code = 0;        // the key or pad button
  bool pressed = false;
  float degrees = 0;
  int line = 0;
};

// What `fire` needs from the game: whether a shot can be fired now, and the world point to
// press for an angle (inside the aiming area), or none.
struct FireHooks {
  std::function<bool()> ready;
  std::function<std::optional<engine::Vec2>(float degrees)> aimPoint;
};

class InputScript {
 public:
  // Parses the whole text; on a bad line returns false with "line N: ..." in `error`.
  bool Parse(const std::string& text, std::string& error);
  // Queues the events due in the coming frame into the engine's input. Call before Step().
  void Feed(engine::Engine& engine, const FireHooks& hooks);
  bool finished() const { return next_ >= events_.size() && !releasePending_; }
  const std::vector<ScriptEvent>& events() const { return events_; }

 private:
  std::vector<ScriptEvent> events_;
  size_t next_ = 0;
  bool releasePending_ = false;
  engine::Vec2 releaseAt;
};

}  // namespace app
