#pragma once
// The auto-player: plays the current level through the real game, with the same input a
// person gives (press inside the aiming area, release), choosing each aim by predicting where
// a shot would land and what it would burst and drop.
namespace engine {
class Engine;
}

namespace tools {

class AutoPlayer {
 public:
  // Queues this frame's input (call before Engine::Step()).
  void Feed(engine::Engine& engine);
  // The level has ended (won or lost) and its end sequence has run.
  bool done(engine::Engine& engine) const;

 private:
  long long releaseFrame_ = -1;
  float releaseX_ = 0, releaseY_ = 0;
  long long endedAt_ = -1;
};

}  // namespace tools
