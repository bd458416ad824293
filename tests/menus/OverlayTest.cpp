// SPDX-License-Identifier: MIT
// What is drawn over every screen: the frame-rate read-out, switched by F3 and kept across
// screen loads, and the toast, which stays up while the screen under it changes.
#include <gtest/gtest.h>

#include "data/GlobalData.h"
#include "engine/input/Input.h"
#include "engine/render/UIText.h"
#include "menus/FPSDisplay.h"
#include "services/DesktopToast.h"
#include "services/SdkManager.h"
#include "tests/menus/MenuFixture.h"

namespace menutest {
namespace {

using OverlayTest = MenuTest;

TEST_F(OverlayTest, FrameRateReadOutIsOnEveryScreenAndF3SwitchesIt) {
  GlobalData::LoadLevelData();
  Open("HomeScene");
  Step();
  FPSDisplay* fps = engine().FindObjectOfType<FPSDisplay>(true);
  ASSERT_NE(fps, nullptr);
  auto* label = fps->gameObject()->GetComponent<engine::UIText>();
  EXPECT_FALSE(label->enabled());
  engine().input().QueueKey(engine::Key::F3);
  Step();
  EXPECT_TRUE(label->enabled());

  for (const char* screen : {"LevelSelect", "GameScene"}) {
    engine().LoadScene(screen);
    Step(2);
    EXPECT_EQ(engine().FindObjectOfType<FPSDisplay>(true), fps) << screen;
    EXPECT_TRUE(label->enabled()) << screen;
  }
  engine().input().QueueKey(engine::Key::F3);
  Step();
  EXPECT_FALSE(label->enabled());
}

TEST_F(OverlayTest, ToastStaysUpOverTheNextScreen) {
  GlobalData::LoadLevelData();
  Open("HomeScene");
  SdkManager::instance()->_ShowAndroidToastMessage("Hello there");
  Step(10);
  engine().LoadScene("LevelSelect");
  Step(10);
  ASSERT_NE(DesktopToast::Find(), nullptr);
  EXPECT_EQ(DesktopToast::Find()->message(), "Hello there");
  EXPECT_GT(DesktopToast::Find()->opacity(), 0.9f);
  // A new message replaces it and starts its time again.
  SdkManager::instance()->_ShowAndroidToastMessage("Again");
  Step(static_cast<int>(DesktopToast::kShownSeconds * kSeconds) - 5);
  EXPECT_EQ(DesktopToast::Find()->message(), "Again");
  EXPECT_LT(DesktopToast::Find()->opacity(), 0.5f);  // fading out
  Step(10);
  EXPECT_EQ(DesktopToast::Find()->message(), "");
}

}  // namespace
}  // namespace menutest
