// SPDX-License-Identifier: MIT
#include "tests/gameplay/GameScreenFixture.h"

#include "audio/BaseManager.h"
#include "engine/anim/AnimationClip.h"
#include "engine/audio/AudioClip.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "tests/board/BoardFixture.h"
#include "tests/support/ClassState.h"
#include "tests/support/GameScreen.h"
#include "tests/support/RuleTables.h"
#include "tests/support/ScreenInput.h"
#include "tests/support/TempDir.h"

namespace gameplaytest {

namespace {

std::shared_ptr<engine::AudioClip> TestClip(const std::string& name, float length) {
  return std::make_shared<engine::AudioClip>(name, length, false);
}

}  // namespace

// The order matters: class-wide state left by an earlier test is dropped first, then the rule
// tables are on disk before the engine exists, and the sounds are registered last, once their
// clips are filled in. No screen is opened here, so controller, board and camera stay unusable
// until OpenScreen.
void GameScreenTest::SetUp() {
  testing_support::ForgetClassWideState();
  WriteRules();
  engine_ = std::make_unique<testing_support::TestEngine>(11);

  auto sounds = std::make_shared<BaseManager>();
  sounds->sfxSwap = TestClip("sfxSwap", 0.2f);
  sounds->sfxThrow = TestClip("sfxThrow", 0.2f);
  sounds->sfxTouched = TestClip("sfxTouched", 0.2f);
  sounds->sfxReadyGo = TestClip("sfxReadyGo", 0.6f);
  sounds->sfxVictory = TestClip("sfxVictory", 1.f);
  sounds->sfxFailed = TestClip("sfxFailed", 1.f);
  sounds->gameMusic = std::make_shared<engine::AudioClip>("gameMusic", 8.f, true);
  sounds->menuMusic = std::make_shared<engine::AudioClip>("menuMusic", 8.f, true);
  auto fade = std::make_shared<engine::AnimationClip>("MusicFade", 1.f);
  // The volume rises from 0 at the clip's start to 1 at its end, one second later.
  fade->Volume("", {{0, 0}, {1, 1}});
  sounds->fadeClip = fade;
  BaseManager::Register(sounds);
}

void GameScreenTest::TearDown() {
  // The engine goes first, so its objects are torn down while the class-wide state they may refer
  // to still exists.
  engine_.reset();
  testing_support::ForgetClassWideState();
}

void GameScreenTest::WriteRules() {
  // All 50 levels get the same row, since the lambda ignores the level number. A test that wants
  // other values sets the members and calls WriteRules again.
  testing_support::WriteRuleTables(resources_.path(), 50,
                                   [&](int) {
                                     return testing_support::LevelRuleRow{requiredSquirrels, shots, starScores};
                                   },
                                   {ComboReward, FallReward});
  GlobalData::ResetForTests();  // the new tables are read at their next use
}

void GameScreenTest::WriteLevel(int level, bool startWithLeft, const std::vector<std::string>& rows) {
  testing_support::WriteFile(resources_.File("MapData/config_level_data_" + std::to_string(level) + ".txt"),
                             boardtest::LevelText(startWithLeft, rows));
}

void GameScreenTest::WriteTallLevel(int level, int rows) {
  std::vector<std::string> text;
  // Even rows open with a gap and hold ten bubbles, odd rows hold ten without one; three rows give
  // gap, no gap, gap.
  for (int k = 0; k < rows; ++k) text.push_back(k % 2 == 0 ? ". 1 1 2 2 1 1 2 2 1 1" : "2 2 1 1 2 2 1 1 2 2");
  WriteLevel(level, true, text);
}

// A failed ASSERT leaves only this helper, not the calling test. The pointers set here belong to
// the screen just opened, so they must be fetched anew through this method after another opening.
void GameScreenTest::OpenScreen(int level, GlobalData::GameMode mode) {
  controller = testing_support::OpenGameScreen(engine_->get(), level, mode).controller;
  ASSERT_NE(controller, nullptr);
  screen = controller->gameObject();
  board = dynamic_cast<BubbleBoard*>(controller->_bubbleBoard.get());
  arrow = controller->parts._shootArrow.get();
  ASSERT_NE(engine::Camera::main(), nullptr);
  camera = engine::Camera::main()->gameObject();
}

void GameScreenTest::RunOpening(int maxFrames) {
  // The flag is tested before each step, so an opening that has already ended costs no frame.
  for (int i = 0; i < maxFrames && !controller->gameStarted; ++i) Step();
  ASSERT_TRUE(controller->gameStarted) << "the opening did not end";
}

// Skips the opening by setting its end flags by hand, where RunOpening plays it through.
void GameScreenTest::StartPlay() {
  Step();  // the board creates its layout
  controller->allLoadingDone = true;
  controller->startGamePhase1Ended = true;
  controller->gameStarted = true;
}

void GameScreenTest::WaitForLoadedBubble(int maxFrames) {
  // Both the loaded and the waiting bubble must be at rest. With maxFrames 3 they are looked at
  // after 0, 1 and 2 steps; a third step follows before the failure.
  for (int i = 0; i < maxFrames; ++i) {
    if (controller->_loadedBubble && !controller->_loadedBubble->isMoving && controller->_waitingBubble &&
        !controller->_waitingBubble->isMoving)
      return;
    Step();
  }
  FAIL() << "no loaded bubble came to rest";
}

namespace {
// The world point becomes a pixel when the event is queued, so a later camera move does not shift
// it.
engine::Vec2 Pixel(engine::Vec3 world) { return engine::Camera::main()->WorldToScreenPoint(world); }
}  // namespace

void GameScreenTest::PointerDown(engine::Vec3 world) { engine_->get().input().QueuePointerDown(Pixel(world)); }
void GameScreenTest::PointerMove(engine::Vec3 world) { engine_->get().input().QueuePointerMove(Pixel(world)); }
void GameScreenTest::PointerUp(engine::Vec3 world) { engine_->get().input().QueuePointerUp(Pixel(world)); }
void GameScreenTest::BackKey() { engine_->get().input().QueueKey(engine::Key::Back); }

// Needs an open screen, as the prefab comes from the controller, and that prefab must carry a
// Bubble.
Bubble* GameScreenTest::MakeBubble(int id, engine::Vec3 world) {
  engine::GameObject* obj = engine_->get().Instantiate(controller->parts.BubblePrefab, world, {0, 0, 0});
  auto* b = obj->GetComponent<Bubble>();
  b->SetBubbleColor(id, false);
  return b;
}

std::vector<engine::PlayRecord> GameScreenTest::Plays(const std::string& clip) const {
  return testing_support::Plays(engine_->get(), clip);
}

}  // namespace gameplaytest
