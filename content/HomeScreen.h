// SPDX-License-Identifier: MIT
#pragma once
// Builds the home screen ("HomeScene"): the meadow with its drifting clouds and falling stars,
// the game's logo, the loading caption and bar, the home menu (Play, Endless, the round
// buttons for options, characters, the free reward and the leaderboard, and the wallet), the
// gang of characters idling on the meadow, the option panel and the character panel, and the
// screen's controllers (HomeScene, InitScript, GemsController) with their references.
namespace engine {
class Engine;
}

namespace content {

void BuildHomeScene(engine::Engine& engine);

}  // namespace content
