// SPDX-License-Identifier: MIT
#pragma once
// Where a screen shows the desktop's own leaderboard: a panel placed with the screen's content
// implements this, and the desktop's game services open the one on the screen.
#include <vector>

#include "engine/core/Component.h"
#include "services/LocalLeaderboard.h"

class LeaderboardDisplay : public engine::Component {
 public:
  // The active display on the screen, or null.
  static LeaderboardDisplay* Find();
  // Shows `entries` (best first).
  virtual void Open(const std::vector<LeaderboardEntry>& entries) = 0;
};
