// SPDX-License-Identifier: MIT
// The home screen's leaderboard panel over the desktop's own leaderboard.
#include <gtest/gtest.h>

#include "data/GlobalData.h"
#include "engine/render/UIText.h"
#include "menus/LeaderboardPanel.h"
#include "services/SdkManager.h"
#include "tests/menus/MenuFixture.h"

namespace menutest {
namespace {

using LeaderboardPanelTest = MenuTest;

TEST_F(LeaderboardPanelTest, ListsThePostedLevelsBestFirstAndClosesOnBack) {
  GlobalData::LoadLevelData();
  Open("HomeScene");
  SdkManager::instance()->SetServices(nullptr);  // the desktop's own services
  for (int level : {2, 9, 5, 9}) SdkManager::instance()->PostScore(level);
  UntilMenuShown();
  ASSERT_TRUE(Press("ShowLeaderBoard"));
  Step(30);
  auto* board = engine().FindObjectOfType<LeaderboardPanel>();
  ASSERT_NE(board, nullptr);
  ASSERT_TRUE(board->isOpen());
  ASSERT_GE(board->rows.size(), 4u);
  EXPECT_EQ(board->rows[0]->text.rfind("1.  Level 9", 0), 0u) << board->rows[0]->text;
  EXPECT_EQ(board->rows[1]->text.rfind("2.  Level 5", 0), 0u) << board->rows[1]->text;
  EXPECT_EQ(board->rows[2]->text.rfind("3.  Level 2", 0), 0u) << board->rows[2]->text;
  EXPECT_EQ(board->rows[3]->text, "");
  EXPECT_EQ(board->emptyText->text, "");
  EXPECT_EQ(board->endlessBest->text, "Endless best: 0");
  BackKey();
  Step(2);
  EXPECT_FALSE(board->isOpen());
  EXPECT_NE(home(), nullptr);  // still on the home screen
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
  ASSERT_TRUE(Press("CloseLeaderBoard"));
  Step(2);
  EXPECT_FALSE(board->isOpen());
}

}  // namespace
}  // namespace menutest
