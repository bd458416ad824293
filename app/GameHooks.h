// SPDX-License-Identifier: MIT
#pragma once
// The app's view of the running game: what `fire` in an input script needs, and whether a
// headless run has come to rest.
#include <cstdint>

#include "app/InputScript.h"

class HomeScene;
class LevelSelectController;
namespace engine {
class Engine;
}

namespace app {

FireHooks MakeFireHooks();
// Nothing more will happen without input: the home screen's menu is up; the map is loaded,
// placed and still, with no dialog waiting to open and no level starting; the game's end
// panel (or the endless stage panel) is up, the game stands paused, or puzzle play is live
// with a bubble resting on the launcher, nothing in flight and nothing left to burst or fall.
// Live endless play is never at rest: its mass sinks.
// `screens` keeps the screen controllers GameAtRest found between calls, while the tree keeps
// its shape (one per run: it names objects of that run's engine).
struct RestLookup {
  const engine::Engine* engine = nullptr;
  uint64_t version = 0;
  const HomeScene* home = nullptr;
  const LevelSelectController* map = nullptr;
};
bool GameAtRest(RestLookup& screens);

}  // namespace app
