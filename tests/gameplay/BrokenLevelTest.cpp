// SPDX-License-Identifier: MIT
// A level whose file is missing or holds no colour bubble is never played: no victory, no
// gems, no saved record, no unlock; an error in the log, a message on the screen, and the way
// back to the map.
#include <string>
#include <vector>

#include "data/PlayerPrefs.h"
#include "engine/core/Engine.h"
#include "engine/platform/Prefs.h"
#include "engine/render/UIText.h"
#include "gameplay/GameSceneController.h"
#include "gameplay/GameplayController.h"
#include "menus/MapVisit.h"
#include "tests/gameplay/EndOfGameFixture.h"
#include "tests/support/PanelOpening.h"
#include "tests/support/TempDir.h"

namespace endtest {
namespace {

using Utilities::PlayerPrefs;

TEST_F(EndOfGameTest, ABrokenLevelPaysSavesAndUnlocksNothing) {
  std::string zeros;  // a row of the table with every cell empty
  for (int c = 0; c < 21; ++c) zeros += c ? "\t0" : "0";
  struct Case {
    const char* what;
    std::vector<std::string> rows;  // empty: no file at all
    std::string text;               // else, when given: the file as it stands
  } cases[] = {
      {"missing file", {}, ""},
      {"no bubble", {}, zeros + "\n" + zeros + "\n"},
      {"no colour bubble", {". 13 13 13 15 13 13 . . . ."}, ""},  // iron and an anchor only
  };
  int level = 11;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ++level;
    if (!c.rows.empty()) WriteLevel(level, c.rows);
    if (!c.text.empty())
      testing_support::WriteFile(resources_.File("MapData/config_level_data_" + std::to_string(level) + ".txt"),
                                 c.text);
    Open(level);
    controls->FadeObject->SetActive(false);  // the screen's opening fade would hide the panel's first frame
    ASSERT_TRUE(testing_support::OpensOnItsFirstKey(
        engine(), *controls->LevelErrorMenu, "Show", [] {}, 120));
    Step(20 * kSeconds);  // long enough for any victory to have paid and saved
    EXPECT_TRUE(controller->levelBroken());
    EXPECT_EQ(controller->gameResult, 0);
    EXPECT_FALSE(controller->gameStarted);
    EXPECT_EQ(controller->CurrentScore, 0);
    EXPECT_FALSE(controls->WinMenu->activeSelf());
    EXPECT_EQ(engine::Prefs::GetInt("gem", 0), 0);
    EXPECT_FALSE(PlayerPrefs::HasKey("LevelUnlocked-" + std::to_string(level + 1)));
    EXPECT_FALSE(PlayerPrefs::HasKey("LevelStar-" + std::to_string(level)));
    EXPECT_FALSE(PlainPrefsExist());
    EXPECT_EQ(MapVisit::Pending(engine()), nullptr);
    EXPECT_EQ(controller->txtLevelError->text, "Level " + std::to_string(level) + " could not be loaded.");
    EXPECT_NE(Problems().find("level " + std::to_string(level) + " cannot be played"), std::string::npos);
  }

  // The way back is the level map.
  ASSERT_TRUE(engine().HasScene("LevelSelect"));
  Tap(*controls->LevelErrorMenu->Find("Window/Back"));
  Step();
  EXPECT_EQ(engine().activeScene(), "LevelSelect");
}

}  // namespace
}  // namespace endtest
