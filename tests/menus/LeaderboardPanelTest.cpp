// SPDX-License-Identifier: MIT
// The home screen's leaderboard panel over the desktop's own leaderboard.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/GlobalData.h"
#include "data/SavedRecords.h"
#include "engine/render/UIText.h"
#include "menus/LeaderboardPanel.h"
#include "services/SdkManager.h"
#include "tests/menus/MenuFixture.h"

namespace menutest {
namespace {

using LeaderboardPanelTest = MenuTest;

// The text of a row: caption, stars shown, date.
std::string RowText(const LeaderboardPanel::Row& row) {
  int stars = 0;
  // An empty star pointer counts as not shown, so rows without stars give 0.
  for (const auto& star : row.stars) stars += star && star->activeSelf();
  // A filled row reads like "Level 9 4200 | 3 | date"; a blank one leaves just the separators and
  // the 0.
  return row.caption->text + " " + row.score->text + " | " + std::to_string(stars) + " | " + row.date->text;
}

TEST_F(LeaderboardPanelTest, RanksTheEndlessGamesAndTheLevelsBestsAndSaysWhereTheNewestStands) {
  GlobalData::LoadLevelData();
  Open("HomeScene");
  SdkManager::instance()->SetServices(nullptr);  // the desktop's own services
  // Levels won: 2 (one star), 9 (three), 5 (two); passed on to the next, as the game posts them.
  const std::array<int, 3> targets{100, 1000, 3000};
  // The victory is recorded first because PostScore is given only the level, not the score.
  // Against the targets, 800 passes one, 4200 all three and 2500 two, which makes the 6 stars in
  // the heading checked below.
  for (auto [level, score] : {std::pair{2, 800}, std::pair{9, 4200}, std::pair{5, 2500}}) {
    SavedRecords::RecordPuzzleVictory(level, score, targets);
    SdkManager::instance()->PostScore(level);
  }
  // Posted out of order, so the ranking below has to come from sorting and not from the order of
  // arrival.
  for (int score : {5000, 700, 1380}) SdkManager::instance()->PostEndlessScore(score);
  // Noted before the panel opens. The leading true marks an endless result, and 1380 stands second
  // behind 5000.
  LeaderboardPanel::NoteNewest({true, 0, 1380});
  UntilMenuShown();
  ASSERT_TRUE(Press("ShowLeaderBoard"));
  Step(30);
  auto* board = engine().FindObjectOfType<LeaderboardPanel>();
  ASSERT_NE(board, nullptr);
  ASSERT_TRUE(board->isOpen());
  // The sizes are asserted, not just expected, because the rows are indexed right after. Three
  // level records in five rows leave the last two blank.
  ASSERT_EQ(board->endlessRows.size(), 3u);
  ASSERT_EQ(board->levelRows.size(), 5u);
  // The date is taken from the first row instead of the clock; the other rows must match it, and
  // only its length is checked on its own.
  const std::string today = board->endlessRows[0].date->text;
  EXPECT_EQ(today.size(), 10u) << today;  // YYYY-MM-DD
  EXPECT_EQ(RowText(board->endlessRows[0]), "1. 5000 | 0 | " + today);
  EXPECT_EQ(RowText(board->endlessRows[1]), "2. 1380 | 0 | " + today);
  EXPECT_EQ(RowText(board->endlessRows[2]), "3. 700 | 0 | " + today);
  EXPECT_EQ(RowText(board->levelRows[0]), "Level 9 4200 | 3 | " + today);
  EXPECT_EQ(RowText(board->levelRows[1]), "Level 5 2500 | 2 | " + today);
  EXPECT_EQ(RowText(board->levelRows[2]), "Level 2 800 | 1 | " + today);
  EXPECT_EQ(RowText(board->levelRows[3]), "  | 0 | ");
  EXPECT_EQ(board->levelsHeading->text, "Levels  6 / 150 stars");
  EXPECT_EQ(board->emptyText->text, "");
  EXPECT_EQ(board->newestLine->text, "Last game: 1380, your 2nd best");
  BackKey();
  Step(2);
  EXPECT_FALSE(board->isOpen());
  EXPECT_NE(home(), nullptr);  // still on the home screen
}

// NewestLine is static and takes all it needs as arguments, so this runs without the fixture or a
// screen.
TEST(LeaderboardNewestLineTest, SaysWhereTheNewestResultStands) {
  // Best first, so a score's place in the list is its rank: 1380 is the third entry and reads
  // "3rd". The dates play no part and stay empty.
  const std::vector<LeaderboardEntry> endless = {{9000, ""}, {5000, ""}, {1380, ""}, {700, ""}};
  const struct {
    std::optional<LeaderboardPanel::Result> result;
    int levelBest;
    const char* says;
  } cases[] = {
      {std::nullopt, 0, ""},
      {LeaderboardPanel::Result{true, 0, 9000}, 0, "Last game: 9000, your best!"},
      {LeaderboardPanel::Result{true, 0, 1380}, 0, "Last game: 1380, your 3rd best"},
      {LeaderboardPanel::Result{true, 0, 700}, 0, "Last game: 700, your 4th best"},
      {LeaderboardPanel::Result{false, 3, 5640}, 5640, "Level 3: 5640, a new best!"},
      {LeaderboardPanel::Result{false, 3, 4200}, 5640, "Level 3: 4200 (best 5640)"},
  };
  // A level result equal to levelBest counts as a new best, while a lower one quotes the best
  // beside it. The endless cases pass 0 for levelBest, and no result at all gives an empty line.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.says);
    EXPECT_EQ(LeaderboardPanel::NewestLine(c.result, endless, c.levelBest), c.says);
  }
}

TEST_F(LeaderboardPanelTest, AnEmptyBoardSaysHowToFillIt) {
  GlobalData::LoadLevelData();
  Open("HomeScene");
  SdkManager::instance()->SetServices(nullptr);
  UntilMenuShown();
  ASSERT_TRUE(Press("ShowLeaderBoard"));
  Step(30);
  auto* board = engine().FindObjectOfType<LeaderboardPanel>();
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->emptyText->text, LeaderboardPanel::kEmpty);
  // Closes with the panel's own button, where the ranking test uses the back key.
  ASSERT_TRUE(Press("CloseLeaderBoard"));
  Step(2);
  EXPECT_FALSE(board->isOpen());
}

}  // namespace
}  // namespace menutest
