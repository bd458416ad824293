#pragma once
// Where the game's shipped data is when no option names it. The engine takes its paths from
// here; it never guesses them.
#include <string>

namespace app {

// SVG art and sound recipes (`--assets` overrides).
std::string DefaultAssetsDir();
// Level and rule tables (`--resources` overrides).
std::string DefaultResourcesDir();

}  // namespace app
