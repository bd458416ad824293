// SPDX-License-Identifier: MIT
// The dialogs: their buttons reach the screen's controls, and the sound switch applies, saves
// and shows the player's setting.
#include "audio/CustomToggle.h"
#include "data/PlayerPrefs.h"
#include "data/SavedRecords.h"
#include "engine/audio/AudioListener.h"
#include "engine/render/UIButton.h"
#include "gameplay/GameSceneController.h"
#include "gameplay/GameplayController.h"
#include "tests/content/ContentFixture.h"

namespace contenttest {
namespace {

// Works the dialogs as a player would, by pressing the screen centre of each button and reading
// the resulting state from controller, controls, the audio listener and the saved settings. Each
// test lets level 3 run for 360 frames and then opens the pause dialog with a click. Frames are
// stepped between one dialog and the next, because a button is pressed where it stands at that
// moment and a dialog still popping in has not settled.
TEST_F(ContentTest, ThePauseButtonAndThePauseDialogReachTheControls) {
  OpenGameScene(3);
  Step(360);
  Click(ScreenCentre(*controls->PauseButton->gameObject()));
  EXPECT_TRUE(controller->gamePaused);
  ASSERT_TRUE(controls->PauseMenu->activeSelf());
  Step(30);  // the dialog has popped in

  Click(ScreenCentre(*controls->PauseMenu->Find("Window/Settings")));
  EXPECT_TRUE(controls->OptionMenu->activeSelf());
  EXPECT_FALSE(controls->PauseMenu->activeSelf());
  Step(30);
  Click(ScreenCentre(*controls->OptionMenu->Find("Window/Back")));
  EXPECT_TRUE(controls->PauseMenu->activeSelf());
  Step(30);
  Click(ScreenCentre(*controls->PauseMenu->Find("Window/Resume")));
  EXPECT_FALSE(controller->gamePaused);
  EXPECT_FALSE(controls->PauseMenu->activeSelf());
}

TEST_F(ContentTest, TheRetryButtonReloadsTheScreen) {
  OpenGameScene(3);
  Step(360);
  Click(ScreenCentre(*controls->PauseButton->gameObject()));
  Step(30);
  // A Ref is expected to turn false once its object is gone, which a raw pointer could not show.
  engine::Ref<GameplayController> before = controller;
  Click(ScreenCentre(*controls->PauseMenu->Find("Window/Retry")));
  Step();
  EXPECT_FALSE(before);
  // The controller member still holds the old address after the reload, so the new controller is
  // looked up afresh.
  EXPECT_NE(GameplayController::Find(), nullptr);
  EXPECT_EQ(Problems(), "");
}

TEST_F(ContentTest, TheSoundSwitchAppliesSavesAndShowsTheSetting) {
  OpenGameScene(3);
  Step(360);
  ASSERT_FLOAT_EQ(engine::AudioListener::GetVolume(), 1.f);
  Click(ScreenCentre(*controls->PauseButton->gameObject()));
  Step(20);
  Click(ScreenCentre(*controls->PauseMenu->Find("Window/Settings")));
  Step(20);
  engine::GameObject* toggle = controls->OptionMenu->Find("Window/SoundToggle");
  ASSERT_NE(toggle, nullptr);
  EXPECT_TRUE(toggle->Find("OnGroup")->activeSelf());

  Click(ScreenCentre(*toggle));
  EXPECT_FLOAT_EQ(engine::AudioListener::GetVolume(), 0.f);
  EXPECT_FALSE(toggle->Find("OnGroup")->activeSelf());
  EXPECT_TRUE(toggle->Find("OffGroup")->activeSelf());
  // The fallback is true, so a setting that was never saved would read as on and fail here.
  EXPECT_FALSE(Utilities::PlayerPrefs::GetBool(SavedRecords::kAudioEnable, true));

  // A new game screen starts silent, and its settings show the switch off.
  engine::AudioListener::SetVolume(1.f);
  // With the volume put back to 1, the silence checked next has to come from the saved setting.
  // Opening the screen again also refreshes controls for the lines below.
  OpenGameScene(3);
  EXPECT_FLOAT_EQ(engine::AudioListener::GetVolume(), 0.f);
  controls->OptionMenu->SetActive(true);
  EXPECT_TRUE(controls->OptionMenu->Find("Window/SoundToggle/OffGroup")->activeSelf());
}

}  // namespace
}  // namespace contenttest
