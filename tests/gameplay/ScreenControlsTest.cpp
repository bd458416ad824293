// SPDX-License-Identifier: MIT
// The game screen's controls on the real screen: pause from the button and from the back key,
// the back key ignored while the game is not live, and the sound setting applied, saved and
// flushed each time it is shown or switched.
#include <gmock/gmock.h>

#include <filesystem>
#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/render/UIButton.h"
#include "gameplay/GameSceneController.h"
#include "gameplay/GameplayController.h"
#include "tests/gameplay/EndOfGameFixture.h"

namespace endtest {
namespace {

using ScreenControlsTest = EndOfGameTest;
using ::testing::HasSubstr;

constexpr int kPopIn = kSeconds / 2;  // a dialog's pop-in, before its buttons are tapped

TEST_F(ScreenControlsTest, PauseFromTheButtonOrTheBackKeyAndResumeFromTheOther) {
  WriteWinningLevel(7);
  Open(7);
  PlayUntilReady();
  engine::GameObject* pauseButton = controls->PauseButton->gameObject();

  Tap(*pauseButton);
  EXPECT_TRUE(controller->gamePaused);
  EXPECT_TRUE(controls->PauseMenu->activeSelf());
  EXPECT_FALSE(pauseButton->activeSelf());
  // Paused, a press in the field fires nothing.
  Step(kPopIn);
  Fire(90);
  EXPECT_TRUE(controller->FlyingBubbles().empty());
  EXPECT_TRUE(controller->_loadedBubble);
  BackKey();
  Step();
  EXPECT_FALSE(controller->gamePaused);
  EXPECT_FALSE(controls->PauseMenu->activeSelf());
  EXPECT_TRUE(pauseButton->activeSelf());

  BackKey();
  Step();
  EXPECT_TRUE(controller->gamePaused);
  EXPECT_TRUE(controls->PauseMenu->activeSelf());
  Step(kPopIn);
  Tap(*controls->PauseMenu->Find("Window/Resume"));
  EXPECT_FALSE(controller->gamePaused);
  EXPECT_FALSE(controls->PauseMenu->activeSelf());
  EXPECT_TRUE(pauseButton->activeSelf());

  // With the settings open, the back key closes them and the pause together.
  Tap(*pauseButton);
  Step(kPopIn);
  Tap(*controls->PauseMenu->Find("Window/Settings"));
  ASSERT_TRUE(controls->OptionMenu->activeSelf());
  BackKey();
  Step();
  EXPECT_FALSE(controller->gamePaused);
  EXPECT_FALSE(controls->OptionMenu->activeSelf());
  EXPECT_FALSE(controls->PauseMenu->activeSelf());

  // And play goes on.
  Fire(90);
  EXPECT_EQ(controller->FlyingBubbles().size(), 1u);
}

TEST_F(ScreenControlsTest, TheBackKeyDoesNothingDuringTheOpeningOrAfterTheEnd) {
  WriteRules({{7, {1, {100, 200, 300}, 1}}});
  WriteWinningLevel(7);
  Open(7);
  auto expectNoPause = [this](const char* when) {
    BackKey();
    Step();
    EXPECT_FALSE(controller->gamePaused) << when;
    EXPECT_FALSE(controls->PauseMenu->activeSelf()) << when;
  };
  expectNoPause("as the screen opens");
  Step(kSeconds / 2);
  ASSERT_FALSE(controller->gameStarted);
  expectNoPause("during the view's pan");

  PlayUntilReady();
  Fire(90);
  StepUntil([this] { return controller->gameEnded; }, 10 * kSeconds, "end of the game");
  expectNoPause("in the victory sequence");
  StepUntil([this] { return controls->WinMenu->activeSelf(); }, 10 * kSeconds, "win panel");
  expectNoPause("on the win panel");
  EXPECT_TRUE(controls->WinMenu->activeSelf());
}

TEST_F(ScreenControlsTest, TheSoundSettingIsAppliedAndSavedWhenShownAndWhenSwitched) {
  WriteWinningLevel(7);
  WritePlainPrefs("AudioEnable : False : System.Boolean");
  Open(7);
  EXPECT_FLOAT_EQ(engine::AudioListener::GetVolume(), 0.f);  // from the first frame
  PlayUntilReady();

  engine::GameObject* toggle = controls->OptionMenu->Find("Window/SoundToggle");
  ASSERT_NE(toggle, nullptr);
  auto savedText = [this] { return PlainPrefsExist() ? ReadPlainPrefs() : std::string("(no file)"); };
  const std::string off = "AudioEnable : False : System.Boolean";
  const std::string on = "AudioEnable : True : System.Boolean";

  // Each showing writes the setting again (the file is removed first to see it come back).
  Tap(*controls->PauseButton->gameObject());
  Step(kPopIn);
  for (int showing = 1; showing <= 2; ++showing) {
    SCOPED_TRACE("showing " + std::to_string(showing));
    std::filesystem::remove(DataFile("PlayerPrefs.txt"));
    Tap(*controls->PauseMenu->Find("Window/Settings"));
    ASSERT_TRUE(controls->OptionMenu->activeSelf());
    EXPECT_THAT(savedText(), HasSubstr(off));
    EXPECT_FLOAT_EQ(engine::AudioListener::GetVolume(), 0.f);
    EXPECT_TRUE(toggle->Find("OffGroup")->activeSelf());
    EXPECT_FALSE(toggle->Find("OnGroup")->activeSelf());
    Step(kPopIn);
    if (showing == 1) {
      Tap(*controls->OptionMenu->Find("Window/Back"));
      EXPECT_TRUE(controls->PauseMenu->activeSelf());
      Step(kPopIn);
    }
  }

  // Two taps: on, then off again, each applied and on disk at once.
  Tap(*toggle);
  EXPECT_FLOAT_EQ(engine::AudioListener::GetVolume(), 1.f);
  EXPECT_TRUE(toggle->Find("OnGroup")->activeSelf());
  EXPECT_THAT(savedText(), HasSubstr(on));
  Tap(*toggle);
  EXPECT_FLOAT_EQ(engine::AudioListener::GetVolume(), 0.f);
  EXPECT_TRUE(toggle->Find("OffGroup")->activeSelf());
  EXPECT_THAT(savedText(), HasSubstr(off));
}

}  // namespace
}  // namespace endtest
