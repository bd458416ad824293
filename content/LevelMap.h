// SPDX-License-Identifier: MIT
#pragma once
// Builds the level map ("LevelSelect"): the sky drifting behind five floating islands of
// scenery (meadow, forest, lake, autumn, snow) with the winding path, the level buttons along
// it in branch pieces of five, the zone signs, the squirrel icon, the back button, the star
// counter, the loading layer and fade-in, the play dialog and the loading indicator, and the
// map's controller on the view with every reference it is set up with.
namespace engine {
class Engine;
}

namespace content {

// `buttons` level buttons (the shipped map has 50; other counts serve tests of the numbering).
void BuildLevelSelect(engine::Engine& engine, int buttons = 50);

}  // namespace content
