// SPDX-License-Identifier: MIT
#pragma once
// The game's icon on its own window, drawn from the art (art/app_icon.svg, the picture the
// desktop entry's icons are made from), so that window lists and task switchers show it also
// where no desktop entry is matched to the window.
#include <string>

namespace engine {
class SdlBackend;
}

namespace app {

// Draws <assetsDir>/art/app_icon.svg at `size` x `size` pixels (or reads that picture back from
// the art disk cache of the data directory) and gives it to the window.
// False, with a warning in the log, when the art is missing or unreadable.
bool ShowWindowIcon(engine::SdlBackend& window, const std::string& assetsDir, int size = 128);

}  // namespace app
