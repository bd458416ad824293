// SPDX-License-Identifier: MIT
// Every dialog of the game screen opens on its animation's first key: the pause and settings
// dialogs opened by a press, the win and lose panels by the end of a game.
#include "engine/render/UIButton.h"
#include "gameplay/GameSceneController.h"
#include "gameplay/GameplayController.h"
#include "tests/gameplay/EndOfGameFixture.h"
#include "tests/support/PanelOpening.h"

namespace endtest {
namespace {

using testing_support::OpensOnItsFirstKey;

TEST_F(EndOfGameTest, ThePauseAndSettingsDialogsOpenOnTheirFirstKey) {
  WriteWinningLevel(7);
  Open(7);
  PlayUntilReady();
  EXPECT_TRUE(OpensOnItsFirstKey(engine(), *controls->PauseMenu, "Show",
                                 [this] { Tap(*controls->PauseButton->gameObject()); }));
  Step(30);
  EXPECT_TRUE(OpensOnItsFirstKey(engine(), *controls->OptionMenu, "Show",
                                 [this] { Tap(*controls->PauseMenu->Find("Window/Settings")); }));
  Step(30);
  EXPECT_TRUE(OpensOnItsFirstKey(engine(), *controls->PauseMenu, "Show",
                                 [this] { Tap(*controls->OptionMenu->Find("Window/Back")); }));
}

TEST_F(EndOfGameTest, TheWinAndLosePanelsOpenOnTheirFirstKey) {
  WriteRules({{8, {1, {100, 200, 300}, 1}}});
  WriteWinningLevel(7);
  WriteHopelessLevel(8);
  Open(7);
  PlayUntilReady();
  EXPECT_TRUE(OpensOnItsFirstKey(
      engine(), *controls->WinMenu, "Show", [this] { Fire(90); }, 20 * kSeconds));

  Open(8);
  PlayUntilReady();
  EXPECT_TRUE(OpensOnItsFirstKey(
      engine(), *controls->LoseMenu, "Show", [this] { Fire(90); }, 20 * kSeconds));
  EXPECT_EQ(Problems(), "");
}

}  // namespace
}  // namespace endtest
