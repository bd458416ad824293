#pragma once
// The auto-player: plays the current level through the real game, with the same input a
// person gives (a press inside the aiming area and a release there; a tap on the swap area),
// choosing each aim by predicting where a shot would land and what it would burst and drop.
// Used by tests, by the level checker, and as a demo (`tovelin --autoplay`).
#include <optional>

#include "engine/core/Math.h"

namespace engine {
class Engine;
}
class GameplayController;

namespace tools {

// A point to press along `degrees` from the launcher, well inside the aiming area (so the
// shot leaves in exactly that direction); none if the ray never enters the area.
std::optional<engine::Vec2> AimPoint(const GameplayController& gc, float degrees);

class AutoPlayer {
 public:
  // Queues this frame's input; call before Engine::Step().
  void Feed(engine::Engine& engine);
  // The level has ended and its end panel is up (or the end sequence has had ample time).
  bool done(engine::Engine& engine) const;
  int shotsFired() const { return shots_; }

 private:
  enum class Pending { None, Release, SwapRelease };
  bool ReadyToAim(const GameplayController& gc) const;
  void Aim(engine::Engine& engine, GameplayController& gc);

  Pending pending_ = Pending::None;
  float pendingX_ = 0, pendingY_ = 0;
  long long settleUntil_ = 0;  // give the board time to burst, drop and glide before aiming
  long long lastBoardMove_ = 0;
  float lastBoardY_ = 0;
  long long endedAt_ = -1;
  int shots_ = 0;
  bool swappedThisTurn_ = false;
};

}  // namespace tools
