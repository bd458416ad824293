#pragma once
// The app's view of the running game: what `fire` in an input script needs, and the JSON
// report of a run.
#include <string>

#include "app/InputScript.h"

namespace engine {
class Engine;
}

namespace app {

FireHooks MakeFireHooks();
// Nothing more will happen without input: the game's end panel is up, or play is live with
// a bubble resting on the launcher, nothing in flight and nothing left to burst or fall.
bool GameAtRest();
// The state of the run as a JSON object (frames, scene, mode, level, score, squirrels, shots
// left, bubbles on the board, game state, launcher position).
std::string RunReportJson(engine::Engine& engine);

}  // namespace app
