#pragma once
// The auto-player: plays the current level through the real game, with the same input a
// person gives (a press inside the aiming area and a release there; a tap on the swap area),
// choosing each aim by predicting where a shot would land and what it would burst and drop.
// In endless mode it plays on through the stages, pressing the stage panel's Continue, until
// the game is lost. Used by tests, by the level checker, and as a demo (`tovelin --autoplay`).
// Its skill (Skill.h) says how exactly it aims and how far it thinks ahead; the aim noise is
// drawn from the engine's random source, so a seed still replays a game exactly.
#include <optional>

#include "engine/core/Math.h"
#include "tools/autoplay/Skill.h"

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
  explicit AutoPlayer(Skill skill = Skill::Expert()) : skill_(skill) {}
  const Skill& skill() const { return skill_; }
  // Queues this frame's input; call before Engine::Step().
  void Feed(engine::Engine& engine);
  // The game has ended and its end panel is up (or the end sequence has had ample time); in
  // endless mode only the lose panel ends it.
  bool done(engine::Engine& engine) const;
  int shotsFired() const { return shots_; }

 private:
  enum class Pending { None, Release, SwapRelease, ButtonRelease };
  bool ReadyToAim(const GameplayController& gc) const;
  void Aim(engine::Engine& engine, GameplayController& gc);
  // Presses the endless stage panel's Continue once it has been up a moment; false while the
  // panel is not up.
  bool ContinueEndless(engine::Engine& engine, GameplayController& gc);

  // The aimed angle with the hand's error added (none for an exact aim).
  float Shake(engine::Engine& engine, float degrees) const;

  Skill skill_;
  Pending pending_ = Pending::None;
  float pendingX_ = 0, pendingY_ = 0;
  long long settleUntil_ = 0;  // give the board time to burst, drop and glide before aiming
  long long lastBoardMove_ = 0;
  float lastBoardY_ = 0;
  long long endedAt_ = -1;
  int shots_ = 0;
  long long panelSeenAt_ = -1;
  bool swappedThisTurn_ = false;
};

}  // namespace tools
