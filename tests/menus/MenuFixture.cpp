// SPDX-License-Identifier: MIT
#include "tests/menus/MenuFixture.h"

#include <algorithm>
#include <optional>

#include "content/LevelMap.h"
#include "content/Scenes.h"
#include "data/PlayerPrefs.h"
#include "data/SavedRecords.h"
#include "engine/input/Input.h"
#include "engine/render/Controls.h"
#include "menus/HomeScene.h"
#include "menus/LevelSelectController.h"
#include "services/SdkManager.h"
#include "tests/support/ClassState.h"

namespace menutest {

// Gives each menu test an engine of its own, opens a screen with the recording services already
// behind the facade, and moves it on frame by frame. Press and the two waits step the engine
// themselves, so they use up frames of the test. What the services are asked gathers in calls,
// which Count reads back.
void MenuTest::SetUp() {
  testing_support::ForgetClassWideState();
  log_ = std::make_unique<engine::LogCapture>();
  engine_ = std::make_unique<testing_support::TestEngine>();
  content::RegisterScenes(engine_->get());
}

// The engine goes while the log capture still stands, and the class-wide state is forgotten last,
// once no object of this test is left to touch it.
void MenuTest::TearDown() {
  engine_.reset();
  log_.reset();
  testing_support::ForgetClassWideState();
}

void MenuTest::Open(const std::string& scene) {
  // The services first: a screen may ask for an advert as it is made.
  // As after a first game: the services have started and requested their adverts.
  if (SdkManager* sdk = SdkManager::instance()) {
    // advertsLoaded is copied here, so a test that wants no adverts must clear it before Open.
    sdk->SetServices(std::make_unique<RecordingServices>(&calls, advertsLoaded));
    sdk->Start_Sdk();
  }
  engine().LoadSceneImmediately(scene);
}

void MenuTest::OpenMap(int buttons) {
  engine().RegisterScene("TestMap", [buttons](engine::Engine& e) { content::BuildLevelSelect(e, buttons); });
  Open("TestMap");
}

bool MenuTest::Press(const std::string& operation, int maxFrames) {
  // As a person would: once the control has come to rest where it can be pressed (a dialog
  // popping in moves its buttons).
  std::optional<engine::Vec2> before;
  // Two looks a frame apart must find the same point. A control that disappears empties before, so
  // the wait for rest begins again.
  for (int i = 0; i <= maxFrames; ++i) {
    const auto at = engine::PressPointOf(engine(), operation);
    if (at && before && *at == *before) {
      engine().input().QueuePointerDown(*at);
      // The press gets a frame of its own, so down and up are not taken in together.
      Step();
      engine().input().QueuePointerUp(*at);
      Step();
      return true;
    }
    before = at;
    Step();
  }
  return false;
}

// Only queued: the key takes effect in the caller's next Step.
void MenuTest::BackKey() { engine().input().QueueKey(engine::Key::Back); }

HomeScene* MenuTest::home() { return engine().FindObjectOfType<HomeScene>(true); }
LevelSelectController* MenuTest::map() { return engine().FindObjectOfType<LevelSelectController>(true); }

void MenuTest::UntilMenuShown() {
  for (int i = 0; i < 10 * kSeconds && !(home() && home()->menuShown()); ++i) Step();
  ASSERT_TRUE(home() && home()->menuShown());
}

void MenuTest::UntilMapReady() {
  for (int i = 0; i < 10 * kSeconds && !(map() && !map()->loading() && map()->FinishedPositioning); ++i) Step();
  ASSERT_TRUE(map() && !map()->loading() && map()->FinishedPositioning);
}

void MenuTest::Unlock(int n, const std::vector<int>& stars) {
  for (int k = 1; k <= n; ++k) {
    Utilities::PlayerPrefs::SetBool(SavedRecords::LevelUnlockedKey(k), true);
    // Levels count from 1 and stars from 0: n = 3 with stars {3, 1} writes stars for levels 1 and
    // 2 and leaves level 3's as they were.
    if (k - 1 < static_cast<int>(stars.size()))
      Utilities::PlayerPrefs::SetInt(SavedRecords::LevelStarKey(k), stars[static_cast<size_t>(k - 1)]);
  }
  Utilities::PlayerPrefs::Flush();
}

int MenuTest::Count(const std::string& call) const {
  return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

}  // namespace menutest
