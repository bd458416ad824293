// SPDX-License-Identifier: MIT
#pragma once
// The difficulty curve as a picture: above, the median share of shots used and the win rate
// per level against the wanted rise from a third to three quarters; below, the median score
// per level with the one-, two- and three-star scores.
#include <string>
#include <vector>

#include "tools/levelreport/LevelTable.h"

namespace levelreport {

// Writes a PNG of `width` x `height` pixels. False when there is nothing to draw or the file
// cannot be written.
bool DrawCurve(const std::vector<LevelRow>& rows, const std::string& pngPath, int width = 1200, int height = 800);

}  // namespace levelreport
