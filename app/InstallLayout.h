// SPDX-License-Identifier: MIT
#pragma once
// Where an installed copy of the game finds its data: a folder at a fixed place relative to the
// folder of the executable (../share/tovelin for the usual bin/ + share/ layout), holding the
// art (art/), the sound recipes (sounds/) and the level and rule tables (MapData/). Because the
// place is relative, a copy installed under any prefix, or staged with DESTDIR, runs as it is.
#include <filesystem>
#include <optional>

namespace app {

// The folder the running executable lies in (symbolic links resolved), or empty when the
// system cannot tell.
std::filesystem::path ExecutableDirectory();

// `exeDir`/`relative`, normalised, when that folder holds the game's data (art/ and MapData/);
// none otherwise, also for an empty `exeDir`.
std::optional<std::filesystem::path> InstalledDataDirectory(const std::filesystem::path& exeDir,
                                                            const std::filesystem::path& relative);

}  // namespace app
