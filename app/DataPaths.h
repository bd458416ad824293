// SPDX-License-Identifier: MIT
#pragma once
// Where the game's shipped data is when no option names it. The engine takes its paths from
// here; it never guesses them.
#include <optional>
#include <string>

namespace app {

// The note a build leaves beside its programs: one line, the source tree they were built from.
// Never installed.
inline constexpr const char* kSourceTreeNote = "tovelin-source-tree";

// An installed game's data folder beside its executable (see InstallLayout.h), when it is
// there. Both defaults below are that folder then; else, run from a build folder, the source
// tree its note names; else the folder an installed game would have (so that the start-up
// check names what is missing).
std::optional<std::string> InstalledDataDir();

// SVG art and sound recipes (`--assets` overrides).
std::string DefaultAssetsDir();
// Level and rule tables (`--resources` overrides).
std::string DefaultResourcesDir();

}  // namespace app
