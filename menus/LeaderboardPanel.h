// SPDX-License-Identifier: MIT
#pragma once
// The leaderboard panel of the home screen: the desktop's own leaderboard (the levels the
// player has posted by moving on from a win, best first, each with its date) and the endless
// best score, with a share button and a close button. The content places it hidden; the
// desktop's game services open it when the leaderboard is asked for.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "services/LeaderboardDisplay.h"

namespace engine {
class UIText;
}

class LeaderboardPanel : public LeaderboardDisplay {
 public:
  static constexpr const char* kEmpty = "Win a level and move on to post it here!";

  // ---- set up with the content
  engine::Ref<engine::GameObject> panel;          // the dialog, shown and hidden
  std::vector<engine::Ref<engine::UIText>> rows;  // one label a place, best first
  engine::Ref<engine::UIText> emptyText;
  engine::Ref<engine::UIText> endlessBest;

  void Open(const std::vector<LeaderboardEntry>& entries) override;
  void Close();
  void Share();
  bool isOpen() const { return panel && panel->activeSelf(); }
};
