// SPDX-License-Identifier: MIT
#pragma once
// The game's own screen (testing_support::OpenGameScreen) for the controller tests, with small
// fixture levels and rule tables in a temporary resource root and a sound registry of short
// clips of known length registered before the screen brings its own.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "board/Bubble.h"
#include "board/BubbleBoard.h"
#include "content/Layout.h"
#include "data/GlobalData.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "gameplay/ArrowController.h"
#include "gameplay/GameplayController.h"
#include "tests/support/ResourceRoot.h"
#include "tests/support/TestEngine.h"

namespace gameplaytest {

// Where the screen puts the queue, the aiming area's bottom and the guide (world units).
inline constexpr engine::Vec3 kLoaded = content::layout::kLoadedPosition;
inline constexpr engine::Vec3 kWaiting = content::layout::kWaitingPosition;
inline constexpr float kAreaBottom = content::layout::kAimAreaBottom;
inline constexpr int kDotsOnMainLine = content::layout::kGuideDots;
inline constexpr int kLimitLevel = content::layout::kLongBounceFromLevel;

// Score rules of the fixture: combo k pays 100 k, each of n fallen bubbles 10 n.
constexpr int ComboReward(int k) { return 100 * k; }
constexpr int FallReward(int n) { return 10 * n; }

class GameScreenTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Rule tables for levels 1..50 (written at SetUp; call again after changing the knobs).
  void WriteRules();
  int requiredSquirrels = 99;
  int shots = 30;
  std::array<int, 3> starScores{1000, 2000, 3000};

  // rows[0] is grid row 0; see boardtest::LevelText.
  void WriteLevel(int level, bool startWithLeft, const std::vector<std::string>& rows);
  // A level of `rows` rows of colours 1 and 2 (odd count, row rule true).
  void WriteTallLevel(int level, int rows);

  // Loads the game screen for `level` (the creation steps run at once).
  void OpenScreen(int level = 1, GlobalData::GameMode mode = GlobalData::PUZZLE_MODE);
  // Steps until play is live (the full opening); fails after `maxFrames`.
  void RunOpening(int maxFrames = 600);
  // Makes play live at once, skipping the opening sequences.
  void StartPlay();
  // Steps until a loaded bubble sits at rest on the launcher.
  void WaitForLoadedBubble(int maxFrames = 120);

  // Pointer input at world positions, seen in the next frame.
  void PointerDown(engine::Vec3 world);
  void PointerMove(engine::Vec3 world);
  void PointerUp(engine::Vec3 world);
  void BackKey();
  void Step(int frames = 1) { engine_->Step(frames); }

  // A bubble in the queue style: made from the screen's bubble template, coloured, with the
  // motion check.
  Bubble* MakeBubble(int id, engine::Vec3 world);
  std::vector<engine::PlayRecord> Plays(const std::string& clip) const;
  long long Frame() const { return engine_->get().frameCount(); }

  std::unique_ptr<testing_support::TestEngine> engine_;
  testing_support::ResourceRoot resources_;  // rule tables and level files

  GameplayController* controller = nullptr;
  BubbleBoard* board = nullptr;
  ArrowController* arrow = nullptr;
  engine::GameObject* camera = nullptr;
  engine::GameObject* screen = nullptr;  // the object of the game controller
};

}  // namespace gameplaytest
