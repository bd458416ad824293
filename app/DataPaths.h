#pragma once
// Where the game's shipped data is when no option names it. The engine takes its paths from
// here; it never guesses them.
#include <optional>
#include <string>

namespace app {

// An installed game's data folder beside its executable (see InstallLayout.h), when it is
// there. Both defaults below are that folder then; else, from a build folder, the source tree.
std::optional<std::string> InstalledDataDir();

// SVG art and sound recipes (`--assets` overrides).
std::string DefaultAssetsDir();
// Level and rule tables (`--resources` overrides).
std::string DefaultResourcesDir();

}  // namespace app
