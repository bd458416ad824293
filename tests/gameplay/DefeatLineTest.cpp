// SPDX-License-Identifier: MIT
// The lose panel's words follow how close the player came.
#include <gtest/gtest.h>

#include "engine/render/UIText.h"
#include "gameplay/DefeatLine.h"
#include "gameplay/GameSceneController.h"
#include "gameplay/GameplayController.h"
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
  EXPECT_EQ(DefeatLine::Endless(4).hint, "You reached stage 4.");
}

TEST_F(EndOfGameTest, TheLosePanelSaysHowCloseThePlayerCame) {
  WriteRules({{7, {1, {100, 200, 300}, 3}}});
  WriteHopelessLevel(7);
  Open(7);
  PlayUntilReady();
  Fire(90);
  StepUntil([this] { return controls->LoseMenu->activeSelf(); }, 10 * kSeconds, "lose panel");
  EXPECT_EQ(controller->txtLoseTitle->text, "Out of shots");
  EXPECT_EQ(controller->txtLoseHint->text, "The squirrels are still waiting. Try again!");
}

}  // namespace
}  // namespace endtest
