// SPDX-License-Identifier: MIT
#include "tests/gameplay/EndOfGameFixture.h"

#include <filesystem>

#include "board/Bubble.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "gameplay/GameSceneController.h"
#include "gameplay/GameplayController.h"
#include "services/SdkManager.h"
#include "tests/board/BoardFixture.h"
#include "tests/support/ClassState.h"
#include "tests/support/GameScreen.h"
#include "tests/support/RuleTables.h"
#include "tests/support/ScreenInput.h"
#include "tests/support/TempDir.h"
#include "tools/autoplay/AutoPlayer.h"

namespace endtest {

using testing_support::WriteFile;

void EndOfGameTest::SetUp() {
  // The capture starts before the engine and ends after it, so what the engine logs on its way up
  // and down is caught too.
  log_ = std::make_unique<engine::LogCapture>();
  engine_ = std::make_unique<testing_support::TestEngine>();
  testing_support::ForgetClassWideState();  // the file store loads next from the engine's data directory
  // The backend writes through a pointer into this fixture's services_, so it must not be called
  // after the fixture is gone.
  SdkManager::instance()->SetServices(std::make_unique<RecordingServices>(&services_));
  WriteRules({});
}

void EndOfGameTest::TearDown() {
  engine_.reset();
  log_.reset();
  testing_support::ForgetClassWideState();
}

void EndOfGameTest::WriteRules(const std::vector<std::pair<int, LevelRules>>& rules) {
  testing_support::WriteRuleTables(resources_.path(), 50,
                                   [&](int level) {
                                     LevelRules r;
                                     // The search runs to the end of the list, so of two entries
                                     // for one level the last counts.
                                     for (const auto& [n, given] : rules)
                                       if (n == level) r = given;
                                     return testing_support::LevelRuleRow{r.squirrels, r.shots, r.stars};
                                   },
                                   {ComboReward, ShotReward});
  GlobalData::ResetForTests();  // the new tables are read at their next use
}

void EndOfGameTest::WriteLevel(int level, const std::vector<std::string>& rows) {
  WriteFile(resources_.File("MapData/config_level_data_" + std::to_string(level) + ".txt"),
            boardtest::LevelText(true, rows));
}

void EndOfGameTest::WriteWinningLevel(int level) { WriteLevel(level, {". 1 1 1 1 101 1 1 1 1 1"}); }

void EndOfGameTest::WriteHopelessLevel(int level) { WriteLevel(level, {". 2 1 2 1 202 1 2 1 2 1"}); }

void EndOfGameTest::WritePlainPrefs(const std::string& text) { WriteFile(DataFile("PlayerPrefs.txt"), text); }

std::string EndOfGameTest::ReadPlainPrefs() const { return testing_support::ReadFile(DataFile("PlayerPrefs.txt")); }

bool EndOfGameTest::PlainPrefsExist() const { return std::filesystem::exists(DataFile("PlayerPrefs.txt")); }

void EndOfGameTest::Open(int level, GlobalData::GameMode mode) {
  const testing_support::GameScreen screen = testing_support::OpenGameScreen(engine(), level, mode);
  controller = screen.controller;
  controls = screen.controls;
  // A failed ASSERT leaves only this function, not the test that called it.
  ASSERT_NE(controller, nullptr);
  ASSERT_NE(controls, nullptr);
}

void EndOfGameTest::PlayUntilReady(int maxFrames) {
  StepUntil(
      [this] {
        // The last shot of a level has no bubble waiting behind it.
        return controller->gameStarted && controller->_loadedBubble && !controller->_loadedBubble->isMoving &&
               (!controller->_waitingBubble || !controller->_waitingBubble->isMoving);
      },
      maxFrames, "a bubble ready on the launcher");
}

void EndOfGameTest::Fire(float degrees) {
  std::optional<engine::Vec2> at = tools::AimPoint(*controller, degrees);
  ASSERT_TRUE(at) << "no point of the aiming area along " << degrees << " degrees";
  const engine::Vec2 pixel = engine::Camera::main()->WorldToScreenPoint({at->x, at->y, 0});
  engine().input().QueuePointerDown(pixel);
  // Press and release fall in separate frames, so the game can see the pointer held down before it
  // is let go.
  Step();
  engine().input().QueuePointerUp(pixel);
  Step();
}

long long EndOfGameTest::WinByOneShot(int level) {
  Open(level);
  PlayUntilReady();
  Fire(90);
  StepUntil([this] { return controller->gameEnded; }, 10 * kSeconds, "end of the game");
  EXPECT_EQ(controller->gameResult, 1) << "the winning shot did not win";
  return Frame();
}

void EndOfGameTest::StepToTheRecords(long long won, int left) {
  const long long records = won + kTakeBackWait + left * kBonusGap + kPoseWait;
  Step(static_cast<int>(records - Frame() - 1));
  EXPECT_FALSE(controls->WinMenu->activeSelf());
  EXPECT_TRUE(PlainPrefsExist());  // recorded when the win was decided
  Step();
  ASSERT_TRUE(controls->WinMenu->activeSelf());
  // The celebration brought in exactly the score the win was recorded with.
  EXPECT_EQ(controller->recordedScore(), controller->scoring.CurrentScore);
}

// The condition is tested before each step, so one that already holds costs no frames and returns
// 0; it is not tested again after the last step.
int EndOfGameTest::StepUntil(const std::function<bool()>& done, int maxFrames, const char* what) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return i;
    Step();
  }
  ADD_FAILURE() << "after " << maxFrames << " frames still no " << what;
  return maxFrames;
}

void EndOfGameTest::Tap(const engine::GameObject& uiObject) {
  testing_support::Click(engine(), testing_support::ScreenCentre(uiObject));
}

void EndOfGameTest::BackKey() { engine().input().QueueKey(engine::Key::Back); }

std::vector<long long> EndOfGameTest::PlayFrames(const std::string& clip) const {
  std::vector<long long> frames;
  for (const engine::PlayRecord& r : testing_support::Plays(engine_->get(), clip)) frames.push_back(r.frame);
  return frames;
}

std::string EndOfGameTest::Problems() const { return testing_support::Problems(*log_); }

}  // namespace endtest
