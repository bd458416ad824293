// SPDX-License-Identifier: MIT
#pragma once
// The app's view of the running game: what `fire` in an input script needs, and whether a
// headless run has come to rest.
#include "app/InputScript.h"

namespace app {

FireHooks MakeFireHooks();
// Nothing more will happen without input: the home screen's menu is up; the map is loaded,
// placed and still, with no dialog waiting to open and no level starting; the game's end
// panel (or the endless stage panel) is up, the game stands paused, or puzzle play is live
// with a bubble resting on the launcher, nothing in flight and nothing left to burst or fall.
// Live endless play is never at rest: its mass sinks.
bool GameAtRest();

}  // namespace app
