#pragma once
// The difficulty curve as a picture: above, the expert's median share of shots used and its
// win rate per level against the wanted rise from a third to three quarters, with the
// human-like player's win rate when the runs have one, each shaded with its 95 % band; below,
// the expert's median score per level with the one-, two- and three-star scores.
#include <string>
#include <vector>

#include "tools/levelreport/LevelTable.h"

namespace levelreport {

// Writes a PNG of `width` x `height` pixels. False when there is nothing to draw or the file
// cannot be written.
bool DrawCurve(const std::vector<LevelRow>& rows, const std::string& pngPath, int width = 1200, int height = 800);

}  // namespace levelreport
