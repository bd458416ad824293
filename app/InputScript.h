#pragma once
// A plain-text script of input, one event a line, each at a frame number:
//   <frame> down <x> <y> | move <x> <y> | up <x> <y>   pointer at a world position
//   <frame> back                                       the back key
//   <frame> fire <degrees>                             aim along that angle from the launcher,
//                                                      press inside the aiming area, release there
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
  enum class Kind { Down, Move, Up, Back, Fire } kind;
  long long frame = 0;
  engine::Vec2 world;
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
  // Everything left is a `fire`, which only acts while play is live: once the game has
  // ended (or stands paused with nothing in the script to resume it), none of it ever will.
  bool OnlyFiresLeft() const;
  // The script line of the next event to play; 0 when finished.
  int NextLine() const { return next_ < events_.size() ? events_[next_].line : 0; }
  size_t EventsLeft() const { return events_.size() - next_; }
  const std::vector<ScriptEvent>& events() const { return events_; }

 private:
  std::vector<ScriptEvent> events_;
  size_t next_ = 0;
  bool releasePending_ = false;
  engine::Vec2 releaseAt;
};

}  // namespace app
