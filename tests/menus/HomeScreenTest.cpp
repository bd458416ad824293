// SPDX-License-Identifier: MIT
// The home screen on the real content: the loading bar on a first start and on a return
// visit, the menu and the music it brings, the back key's hint and quit, and the menu's
// controls (the map, endless mode, the option panel with the sound switch, the services).
#include <gmock/gmock.h>

#include "audio/BaseManager.h"
#include "data/GameSettings.h"
#include "data/GlobalData.h"
#include "data/PlayerPrefs.h"
#include "data/SavedRecords.h"
#include "engine/audio/AudioListener.h"
#include "engine/input/Input.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Controls.h"
#include "engine/render/UIFocusRing.h"
#include "engine/render/UIImage.h"
#include "engine/render/UIRect.h"
#include "engine/render/UIText.h"
#include "menus/GemsController.h"
#include "menus/HomeScene.h"
#include "menus/LevelSelectController.h"
#include "services/DesktopToast.h"
#include "services/SdkManager.h"
#include "tests/menus/MenuFixture.h"

namespace menutest {
namespace {

using HomeScreenTest = MenuTest;

TEST_F(HomeScreenTest, FirstStartWaitsAtTwentyForTheTablesThenClimbsToTheMenu) {
  Open("HomeScene");
  Step(20);
  EXPECT_FLOAT_EQ(home()->currentLoadPercent, 20);
  EXPECT_FLOAT_EQ(home()->LoadingBar->fillAmount, 0.2f);
  // The tables are in at once, but the bar waits out the second that follows.
  EXPECT_TRUE(GlobalData::DataLoaded);
  Step(kSeconds - 25);
  EXPECT_FLOAT_EQ(home()->currentLoadPercent, 20);
  EXPECT_FALSE(home()->menuShown());
  EXPECT_FALSE(BaseManager::globalMenuMusic);

  UntilMenuShown();
  EXPECT_FLOAT_EQ(home()->currentLoadPercent, 100);
  EXPECT_FALSE(home()->LoadingText->activeSelf());
  EXPECT_TRUE(home()->Gang->activeSelf());
  EXPECT_TRUE(BaseManager::globalMenuMusic);
  // No advert on the first start.
  EXPECT_EQ(Count("interstitial?"), 0);
}

TEST_F(HomeScreenTest, ReturnVisitClimbsStraightThroughAndAsksForAnInterstitial) {
  GlobalData::LoadLevelData();
  Open("HomeScene");
  Step(1);
  EXPECT_EQ(Count("interstitial"), 1);
  Step(49);
  EXPECT_FLOAT_EQ(home()->currentLoadPercent, 50);
  Step(50);
  EXPECT_FLOAT_EQ(home()->currentLoadPercent, 100);
  EXPECT_FALSE(home()->menuShown());
  Step(1);  // the menu comes up in the frame after the bar is full
  EXPECT_TRUE(home()->menuShown());
}

TEST_F(HomeScreenTest, OneBackPressHintsAfterAWindowAndAPressWhileTheHintIsUpQuits) {
  GlobalData::LoadLevelData();
  Open("HomeScene");
  UntilMenuShown();
  const std::string hint = std::string("toast:") + HomeScene::kExitHint;

  BackKey();
  Step(17);  // 0.28 s: the window is still open
  EXPECT_EQ(Count(hint), 0);
  Step(2);
  EXPECT_EQ(Count(hint), 1);
  EXPECT_EQ(home()->AppExitCount, 0);
  ASSERT_NE(DesktopToast::Find(), nullptr);
  EXPECT_EQ(DesktopToast::Find()->message(), HomeScene::kExitHint);
  // The toast fades and goes after about two seconds; a press after that hints again.
  Step(2 * kSeconds + 2);
  EXPECT_EQ(DesktopToast::Find()->message(), "");

  BackKey();
  Step(kSeconds);
  EXPECT_EQ(Count(hint), 2);
  EXPECT_FALSE(engine().quitRequested());

  // Pressed again at a normal pace, while the hint is up: out, as the hint promises.
  EXPECT_EQ(DesktopToast::Find()->message(), HomeScene::kExitHint);
  BackKey();
  Step(1);
  EXPECT_TRUE(engine().quitRequested());
  EXPECT_EQ(Count(hint), 2);
}

TEST_F(HomeScreenTest, TwoBackPressesWithinTheWindowQuitWithoutAHint) {
  GlobalData::LoadLevelData();
  Open("HomeScene");
  UntilMenuShown();
  BackKey();
  Step(10);
  BackKey();
  Step(kSeconds / 2);
  EXPECT_TRUE(engine().quitRequested());
  EXPECT_EQ(Count(std::string("toast:") + HomeScene::kExitHint), 0);
}

TEST_F(HomeScreenTest, PlayOpensTheMapWithAFreshNumbering) {
  GlobalData::LoadLevelData();
  Open("HomeScene");
  ASSERT_TRUE(Press("GotoLevelScene"));
  EXPECT_EQ(engine().activeScene(), "LevelSelect");
  UntilMapReady();
  EXPECT_EQ(engine().FindObjectOfType<LevelSelectController>()->BtnCounter, 50);
  EXPECT_TRUE(engine::PressPointOf(engine(), "Select1").has_value());
}

TEST_F(HomeScreenTest, EndlessSaysSoUntilItsBoardExists) {
  GlobalData::LoadLevelData();
  Open("HomeScene");
  // This build has the endless board; a build without it tells the player so.
  EXPECT_TRUE(home()->endlessAvailable);
  home()->endlessAvailable = false;
  ASSERT_TRUE(Press("StartEndlessMode"));
  Step();
  EXPECT_EQ(engine().activeScene(), "HomeScene");
  EXPECT_EQ(Count(std::string("toast:") + HomeScene::kNoEndlessHint), 1);
  EXPECT_EQ(GlobalData::gameMode, GlobalData::PUZZLE_MODE);
}

TEST_F(HomeScreenTest, EndlessAlwaysStartsAtItsFirstStage) {
  GlobalData::LoadLevelData();
  Open("HomeScene");
  UntilMenuShown();
  // A plain screen stands in for the game screen: this test is about the home screen's part.
  engine().RegisterScene("GameScene", [](engine::Engine&) {});
  home()->endlessAvailable = true;
  GlobalData::SetCurrentLevel(7);
  ASSERT_TRUE(Press("StartEndlessMode"));
  EXPECT_EQ(engine().activeScene(), "GameScene");
  EXPECT_EQ(GlobalData::gameMode, GlobalData::ENDLESS_MODE);
  EXPECT_EQ(GlobalData::GetCurrentLevel(), 1);
}

TEST_F(HomeScreenTest, OptionPanelCarriesTheSavedSoundSwitch) {
  Utilities::PlayerPrefs::SetBool(SavedRecords::kAudioEnable, false);
  GlobalData::LoadLevelData();
  Open("HomeScene");
  EXPECT_FLOAT_EQ(engine::AudioListener::GetVolume(), 0.f);
  ASSERT_TRUE(Press("ShowOptionMenu"));
  EXPECT_TRUE(home()->OptionMenu->activeSelf());
  ASSERT_TRUE(Press("Toggle"));
  EXPECT_FLOAT_EQ(engine::AudioListener::GetVolume(), 1.f);
  EXPECT_TRUE(Utilities::PlayerPrefs::GetBool(SavedRecords::kAudioEnable, false));
  // The panel's backdrop takes presses meant for the menu under it.
  EXPECT_FALSE(engine::PressPointOf(engine(), "GotoLevelScene").has_value());
  ASSERT_TRUE(Press("HideOptionMenu"));
  EXPECT_FALSE(home()->OptionMenu->activeSelf());
  EXPECT_TRUE(engine::PressPointOf(engine(), "GotoLevelScene").has_value());

  // The back key closes an open panel rather than counting towards quitting.
  for (const char* open : {"ShowOptionMenu", "Store"}) {
    ASSERT_TRUE(Press(open));
    BackKey();
    Step(static_cast<int>(HomeScene::kDoubleClickSeconds * kSeconds) + 2);
    EXPECT_FALSE(home()->OptionMenu->activeSelf()) << open;
    EXPECT_TRUE(engine::PressPointOf(engine(), "GotoLevelScene").has_value()) << open;
    EXPECT_EQ(Count(std::string("toast:") + HomeScene::kExitHint), 0) << open;
  }
}

TEST_F(HomeScreenTest, OptionPanelHoldsTheSettingsAndKeysReachItsControls) {
  GlobalData::LoadLevelData();
  Open("HomeScene");
  ASSERT_TRUE(Press("ShowOptionMenu"));
  ASSERT_TRUE(Press("ToggleReduceMotion"));
  EXPECT_TRUE(GameSettings::ReduceMotion());
  // The keys: the first press shows the ring on the panel's first control, Enter presses it.
  Step(engine::UIFocusScope::kSettleFrames);
  engine().input().QueueKey(engine::Key::Down);
  Step(2);
  engine().input().QueueKey(engine::Key::Enter);
  Step(2);
  EXPECT_FALSE(Utilities::PlayerPrefs::GetBool(SavedRecords::kAudioEnable, true)) << "Enter turned the sound off";
  // Escape closes the panel as the back key does.
  BackKey();
  Step(3);
  EXPECT_FALSE(home()->OptionMenu->activeSelf());
}

TEST_F(HomeScreenTest, ServicesButtonsGoThroughTheFacadeAndGrantNothing) {
  engine::Prefs::SetInt(SavedRecords::kGem, 1234);
  GlobalData::LoadLevelData();
  Open("HomeScene");
  Step();
  // The wallet shows what is saved.
  EXPECT_EQ(GemsController::_gem(), 1234);
  ASSERT_TRUE(Press("OnFreeCoinsClick"));
  ASSERT_TRUE(Press("ShowLeaderBoard"));
  EXPECT_EQ(Count("rewarded"), 1);
  EXPECT_EQ(Count("leaderboard"), 1);
  EXPECT_EQ(GemsController::_gem(), 1234);
  EXPECT_EQ(engine::Prefs::GetInt(SavedRecords::kGem, 0), 1234);
  auto* gems = engine().FindObjectOfType<GemsController>(true);
  ASSERT_NE(gems, nullptr);
  EXPECT_EQ(gems->text->text, "1234");
}

TEST_F(HomeScreenTest, TheFreeGiftShowsOnlyWhileAVideoIsReadyAndTheRowStaysCentred) {
  advertsLoaded = false;
  GlobalData::LoadLevelData();
  Open("HomeScene");
  UntilMenuShown();
  HomeScene* h = home();
  ASSERT_NE(h, nullptr);
  ASSERT_EQ(h->roundRow.size(), 4u);
  EXPECT_FALSE(h->FreeCoinsSlot->activeSelf());
  EXPECT_FALSE(Press("OnFreeCoinsClick", 30));
  auto centre = [&] {
    float sum = 0;
    int n = 0;
    for (const auto& slot : h->roundRow)
      if (slot->activeSelf()) {
        sum += slot->GetComponent<engine::UIRect>()->anchoredPosition.x;
        ++n;
      }
    return sum / static_cast<float>(n);
  };
  EXPECT_FLOAT_EQ(centre(), h->roundRowCentre);
  EXPECT_EQ(Count("rewarded"), 0);

  // A video loads: the button comes, the row makes room and stays centred.
  auto* services = static_cast<RecordingServices*>(&SdkManager::instance()->services());
  services->SetLoaded(true);
  Step();
  EXPECT_TRUE(h->FreeCoinsSlot->activeSelf());
  EXPECT_FLOAT_EQ(centre(), h->roundRowCentre);
  ASSERT_TRUE(Press("OnFreeCoinsClick"));
  EXPECT_EQ(Count("rewarded"), 1);
}

}  // namespace
}  // namespace menutest
