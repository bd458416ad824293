// SPDX-License-Identifier: MIT
// The settings panel on the real game screen: changes made on it by the pointer and by keys are
// applied at once, and after a restart (a new engine over the same data directory) they are
// applied again and shown as they were left. The landing preview's default follows the level
// until the player chooses.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "audio/CustomToggle.h"
#include "data/GameSettings.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSystem.h"
#include "engine/backend/Backend.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Prefs.h"
#include "engine/render/UIRect.h"
#include "engine/render/UISlider.h"
#include "gameplay/GameSceneController.h"
#include "gameplay/GameplayController.h"
#include "menus/SettingsPanel.h"
#include "tests/support/ClassState.h"
#include "tests/support/GameScreen.h"
#include "tests/support/ScreenInput.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestEngine.h"

namespace {

using testing_support::Click;
using testing_support::ScreenCentre;

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { testing_support::ForgetClassWideState(); }
  void TearDown() override {
    engine_.reset();
    testing_support::ForgetClassWideState();
  }
  // A start of the game over the kept data directory, with the settings panel open.
  SettingsPanel& Start(int level = 1) {
    engine_.reset();
    testing_support::ForgetClassWideState();
    engine_ = std::make_unique<testing_support::TestEngine>(1, data_.path());
    const testing_support::GameScreen s = testing_support::OpenGameScreen(**engine_, level);
    EXPECT_NE(s.controls, nullptr);
    s.controls->OpenSetting();
    engine_->Step(30);  // the panel pops in
    return *e().FindObjectOfType<SettingsPanel>();
  }
  engine::Engine& e() { return engine_->get(); }
  engine::GameObject& Control(const char* name) { return *engine::FindObject(name, true); }

  testing_support::TempDir data_;
  std::unique_ptr<testing_support::TestEngine> engine_;
};

TEST_F(SettingsTest, ChangesApplyAtOnceAndHoldAfterARestart) {
  SettingsPanel* panel = &Start();
  // What a first start shows: full volumes, a window, the preview on for level 1, motion on.
  EXPECT_FLOAT_EQ(panel->musicSlider->value(), 1.f);
  EXPECT_FALSE(panel->fullScreenToggle->toggleState);
  EXPECT_TRUE(panel->previewToggle->toggleState);
  EXPECT_FALSE(panel->reduceMotionToggle->toggleState);

  // The music slider pressed at a quarter of its track; the effects slider stepped down by
  // the keys through the focus ring (Down from the music slider, then Left three times).
  engine::Rect track = Control("MusicVolume").GetComponent<engine::UIRect>()->GetScreenRect();
  Click(e(), {track.x + track.w * 0.25f, track.y + track.h / 2});
  EXPECT_NEAR(e().audio().musicVolume(), 0.25f, 0.02f);
  for (engine::Key k : {engine::Key::Down, engine::Key::Down, engine::Key::Down, engine::Key::Left, engine::Key::Left,
                        engine::Key::Left}) {
    e().input().QueueKey(k);
    engine_->Step(2);
  }
  EXPECT_NEAR(e().audio().effectsVolume(), 0.85f, 0.001f);
  for (const char* name : {"FullScreen", "LandingPreview", "ReduceMotion"}) Click(e(), ScreenCentre(Control(name)));
  EXPECT_TRUE(e().backend().fullscreen());
  EXPECT_FALSE(GameSettings::LandingPreview(1));
  EXPECT_TRUE(GameSettings::ReduceMotion());
  const int music = GameSettings::MusicVolume();

  panel = &Start();
  EXPECT_FLOAT_EQ(e().audio().musicVolume(), static_cast<float>(music) / 100.f);
  EXPECT_FLOAT_EQ(e().audio().effectsVolume(), 0.85f);
  EXPECT_FLOAT_EQ(panel->musicSlider->value(), static_cast<float>(music) / 100.f);
  EXPECT_FLOAT_EQ(panel->effectsSlider->value(), 0.85f);
  EXPECT_TRUE(GameSettings::FullScreen());
  EXPECT_FALSE(panel->previewToggle->toggleState);
  EXPECT_TRUE(panel->reduceMotionToggle->toggleState);
  // Kept still: the swap badge no longer turns.
  auto* badge = engine::FindObject("SwapHint", true)->GetComponent<engine::Animator>();
  engine_->Step();
  EXPECT_EQ(badge->effectiveSpeed(), 0.f);
  Click(e(), ScreenCentre(Control("ReduceMotion")));
  engine_->Step();
  EXPECT_GT(badge->effectiveSpeed(), 0.f);
}

// A finger works the panel as the mouse does: it drags a slider along and flips a switch.
TEST_F(SettingsTest, AFingerDragsASliderAndFlipsASwitch) {
  SettingsPanel& panel = Start();
  const engine::Rect track = Control("MusicVolume").GetComponent<engine::UIRect>()->GetScreenRect();
  engine::Input& in = e().input();
  const float y = track.y + track.h / 2;
  in.QueueTouch(4, engine::TouchPhase::Began, {track.x + track.w * 0.8f, y});
  engine_->Step();
  EXPECT_NEAR(e().audio().musicVolume(), 0.8f, 0.02f);
  in.QueueTouch(4, engine::TouchPhase::Moved, {track.x + track.w * 0.3f, y});
  engine_->Step();
  EXPECT_NEAR(e().audio().musicVolume(), 0.3f, 0.02f);
  in.QueueTouch(4, engine::TouchPhase::Ended, {track.x + track.w * 0.3f, y});
  engine_->Step();
  EXPECT_NEAR(panel.musicSlider->value(), 0.3f, 0.02f);

  const engine::Vec2 toggle = ScreenCentre(Control("ReduceMotion"));
  in.QueueTouch(5, engine::TouchPhase::Began, toggle);
  engine_->Step();
  in.QueueTouch(5, engine::TouchPhase::Ended, toggle);
  engine_->Step();
  EXPECT_TRUE(panel.reduceMotionToggle->toggleState);
  EXPECT_TRUE(GameSettings::ReduceMotion());
}

TEST_F(SettingsTest, PreviewIsOnForTheFirstLevelsUntilThePlayerChooses) {
  const int beyond = GameSettings::kPreviewByDefaultBelowLevel;
  EXPECT_TRUE(Start(1).previewToggle->toggleState);
  EXPECT_FALSE(Start(beyond).previewToggle->toggleState);
  EXPECT_FALSE(engine::Prefs::HasKey(GameSettings::kLandingPreview)) << "showing the panel saved a choice";
  Click(e(), ScreenCentre(Control("LandingPreview")));
  EXPECT_TRUE(Start(beyond).previewToggle->toggleState);
  EXPECT_TRUE(Start(1).previewToggle->toggleState);
}

}  // namespace
