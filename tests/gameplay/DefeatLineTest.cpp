// SPDX-License-Identifier: MIT
// The lose panel's words follow how close the player came.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/endless/BubbleBoardEndless.h"
#include "engine/render/UIText.h"
#include "gameplay/DefeatLine.h"
#include "gameplay/GameSceneController.h"
#include "gameplay/GameplayController.h"
#include "menus/LeaderboardPanel.h"
#include "services/GooglePlayGamesManager.h"
#include "services/LocalLeaderboard.h"
#include "services/SdkManager.h"
#include "tests/gameplay/EndOfGameFixture.h"

namespace endtest {
namespace {

TEST(DefeatLineTest, TheLineFollowsTheSquirrelsSaved) {
  struct Case {
    int rescued, required;
    const char* title;
    const char* hint;
  } cases[] = {
      {0, 1, "Out of shots", "The squirrels are still waiting. Try again!"},
      {0, 5, "Out of shots", "The squirrels are still waiting. Try again!"},
      {1, 2, "So close!", "Just one more squirrel to save."},
      {4, 5, "So close!", "Just one more squirrel to save."},
      {3, 6, "Nearly there!", "3 more squirrels to save."},
      {1, 5, "Good try!", "1 of 5 squirrels saved."},
      {7, 3, "So close!", "Just one more squirrel to save."},  // a count past the need is read as all but one
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rescued) + " of " + std::to_string(c.required));
    const DefeatLine line = DefeatLine::Puzzle(c.rescued, c.required);
    EXPECT_EQ(line.title, c.title);
    EXPECT_EQ(line.hint, c.hint);
  }
  EXPECT_EQ(DefeatLine::Endless(4, false).title, "Out of bubbles");
  EXPECT_EQ(DefeatLine::Endless(4, false).hint, "You reached stage 4.");
  EXPECT_EQ(DefeatLine::Endless(1, true).title, "Too close!");
  EXPECT_EQ(DefeatLine::Endless(1, true).hint, "Stage 1: the bubbles crossed the line.");
}

TEST_F(EndOfGameTest, TheLosePanelSaysHowCloseThePlayerCame) {
  WriteRules({{7, {1, {100, 200, 300}, 3}}});
  WriteHopelessLevel(7);
  Open(7);
  PlayUntilReady();
  Fire(90);
  StepUntil([this] { return controls->LoseMenu->activeSelf(); }, 10 * kSeconds, "lose panel");
  EXPECT_EQ(controller->parts.panels.txtLoseTitle->text, "Out of shots");
  EXPECT_EQ(controller->parts.panels.txtLoseHint->text, "The squirrels are still waiting. Try again!");
}

// The danger line ends an endless game: the panel says so, shows the score, and the game goes
// on the endless games' board, once, however the screen is left afterwards.
TEST_F(EndOfGameTest, AnEndlessGameLostAtTheLineShowsItsScoreAndIsRanked) {
  Open(1, GlobalData::ENDLESS_MODE);
  SdkManager::instance()->SetServices(nullptr);  // the desktop's own leaderboard
  PlayUntilReady();
  auto* endless = dynamic_cast<BubbleBoardEndless*>(controller->_bubbleBoard.get());
  ASSERT_NE(endless, nullptr);
  controller->scoring.CurrentScore = 1380;
  endless->dangerTimer = 0;  // the timer ran out below the line
  controller->AnnounceDefeated();
  StepUntil([this] { return controls->LoseMenu->activeSelf(); }, 10 * kSeconds, "lose panel");
  EXPECT_EQ(controller->parts.panels.txtLoseTitle->text, "Too close!");
  // What falls in the general drop still pays: the panel shows the final score.
  const int final = controller->scoring.CurrentScore;
  EXPECT_GE(final, 1380);
  EXPECT_EQ(controller->parts.panels.txtLoseScore->text, "Score: " + std::to_string(final));
  EXPECT_TRUE(controller->parts.panels.LoseRibbon->activeSelf());
  EXPECT_FALSE(controller->parts.panels.LoseOutOfShotsTitle->activeSelf()) << "the picture says Out of Bubbles";
  Tap(*controls->LoseMenu->Find("Window/Home"));
  const std::vector<LeaderboardEntry> ranked =
      LocalLeaderboard().Best(GooglePlayGamesManager::instance()->EndlessLeaderBoardID, 10);
  ASSERT_EQ(ranked.size(), 1u);
  EXPECT_EQ(ranked[0].value, final);
  ASSERT_TRUE(LeaderboardPanel::newest().has_value());
  EXPECT_TRUE(LeaderboardPanel::newest()->endless);
}

TEST_F(EndOfGameTest, AnEndlessGameOutOfBubblesSaysSoWithThePicture) {
  Open(1, GlobalData::ENDLESS_MODE);
  PlayUntilReady();
  controller->scoring.CurrentScore = 250;
  controller->AnnounceDefeated();
  StepUntil([this] { return controls->LoseMenu->activeSelf(); }, 10 * kSeconds, "lose panel");
  EXPECT_EQ(controller->parts.panels.txtLoseTitle->text, "Out of bubbles");
  EXPECT_EQ(controller->parts.panels.txtLoseScore->text, "Score: " + std::to_string(controller->scoring.CurrentScore));
  EXPECT_FALSE(controller->parts.panels.LoseRibbon->activeSelf());
  EXPECT_TRUE(controller->parts.panels.LoseOutOfShotsTitle->activeSelf());
}

}  // namespace
}  // namespace endtest

namespace endtest {
namespace {

// The win panel counts the gems paid up from nothing, ticking, and says what the next level asks.
TEST_F(EndOfGameTest, TheWinPanelCountsItsGemsUpAndNamesTheNextGoal) {
  WriteRules({{7, {30, {100, 200, 1000}, 1}}, {8, {25, {100, 200, 300}, 2}}});
  WriteWinningLevel(7);
  WinByOneShot(7);
  StepUntil([this] { return controls->WinMenu->activeSelf(); }, 20 * kSeconds, "the win panel");
  EXPECT_EQ(controller->parts.panels.txtWinGems->text, "+0");
  EXPECT_EQ(controller->parts.panels.txtWinNext->text, "Next: save 2 squirrels in 25 shots");
  const size_t ticksBefore = PlayFrames("sfxTouched").size();
  Step(kSeconds / 2 + 3);
  const std::string midway = controller->parts.panels.txtWinGems->text;
  EXPECT_NE(midway, "+0");
  Step(kSeconds);
  EXPECT_NE(controller->parts.panels.txtWinGems->text, midway);
  EXPECT_EQ(controller->parts.panels.txtWinGems->text,
            "+" + std::to_string(controller->scoring.CurrentScore >= 1000 ? 500 : 300));
  EXPECT_GE(PlayFrames("sfxTouched").size(), ticksBefore + 10);
}

}  // namespace
}  // namespace endtest
