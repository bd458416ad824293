// SPDX-License-Identifier: MIT
#pragma once
// The ranking panel of the home screen, from what the game keeps: the best endless games with
// their dates (the endless games' board of the desktop's leaderboard), the levels' best scores
// with their stars (the saved progress) and the date each level was first passed (the levels'
// board), and a last line saying where the newest result of this run stands. A share button and
// a close button. The content places it hidden; the desktop's game services open it when the
// leaderboard is asked for.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "services/LeaderboardDisplay.h"

namespace engine {
class UIText;
}

class LeaderboardPanel : public LeaderboardDisplay {
 public:
  static constexpr const char* kEmpty = "Win a level or play endless to rank here!";
  static constexpr int kEndlessRows = 3;
  static constexpr int kLevelRows = 5;

  // A result of this run: a won level, or an endless game that ended.
  struct Result {
    bool endless = false;
    int level = 0;  // the level won (puzzle)
    int score = 0;
  };
  // Called when a level is won or an endless game ends; lasts for the run of the program.
  static void NoteNewest(Result result);
  static void ForgetNewest();
  static const std::optional<Result>& newest();

  // One line of the ranking: a caption on the left, the score, up to three stars, a date on the
  // right.
  struct Row {
    engine::Ref<engine::UIText> caption;
    engine::Ref<engine::UIText> score;
    std::array<engine::Ref<engine::GameObject>, 3> stars;
    engine::Ref<engine::UIText> date;
  };

  // ---- set up with the content
  engine::Ref<engine::GameObject> panel;  // the dialog, shown and hidden
  engine::Ref<engine::UIText> endlessHeading, levelsHeading;
  std::vector<Row> endlessRows;  // kEndlessRows, best first
  std::vector<Row> levelRows;    // kLevelRows, best first
  engine::Ref<engine::UIText> emptyText;
  engine::Ref<engine::UIText> newestLine;

  // `levelsPassed`: the levels' board (level numbers with the date each was first posted).
  void Open(const std::vector<LeaderboardEntry>& levelsPassed) override;
  void Close();
  void Share();
  bool isOpen() const { return panel && panel->activeSelf(); }

  // What the last line says for `result`, given the endless games best first and the level's
  // best score (0 when none): the rank among the endless games, or whether the level's score is
  // its best. Empty for no result.
  static std::string NewestLine(const std::optional<Result>& result, const std::vector<LeaderboardEntry>& endless,
                                int levelBest);
};
