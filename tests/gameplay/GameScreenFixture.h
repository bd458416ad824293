#pragma once
// A minimal game screen for the controller tests, until the real content exists: a view with
// its tween mover, the aiming and swap areas with colliders, the launcher and waiting
// positions, the guide with its dots, the HUD labels, the ten characters, the squirrel
// counter with its face token and figure templates, the penalty text, the puzzle board and
// the bubble template (shared with the board tests), and a sound registry of short test
// clips. Rule tables and level files live in a temporary resource root.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "board/Bubble.h"
#include "board/BubbleBoard.h"
#include "data/GlobalData.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "gameplay/ArrowController.h"
#include "gameplay/GameplayController.h"
#include "tests/support/TestEngine.h"

namespace gameplaytest {

// Layout of the fixture screen (world units).
inline const engine::Vec3 kLoaded{0, -3.5f, 0};
inline const engine::Vec3 kWaiting{-1.2f, -3.8f, 0};
// The aiming area spans the field above the launcher; the swap area sits on the waiting
// bubble.
inline constexpr float kAreaBottom = -3.2f;
inline constexpr float kAreaTop = 4.2f;
inline constexpr int kAreaLayer = 5;
inline constexpr int kDotsOnMainLine = 24;
inline constexpr int kLimitLevel = 5;

// Score rules of the fixture: combo k pays 100 k, each of n fallen bubbles 10 n.
constexpr int ComboReward(int k) { return 100 * k; }
constexpr int FallReward(int n) { return 10 * n; }

// The little squirrel figure the fixture's counter brings in (states "Dropping", "Landing",
// "FadeoutAndDie").
engine::Prefab FigureTemplate();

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

  // Builds the screen (the creation step runs at once). `tweak` may change the controller's
  // fields before its creation step.
  void OpenScreen(int level = 1, GlobalData::GameMode mode = GlobalData::PUZZLE_MODE,
                  const std::function<void(GameplayController&)>& tweak = {});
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

  // A bubble in the queue style: made from the template, coloured, with the motion check.
  Bubble* MakeBubble(int id, engine::Vec3 world);
  std::vector<engine::PlayRecord> Plays(const std::string& clip) const;
  long long Frame() const { return engine_->get().frameCount(); }

  std::unique_ptr<testing_support::TestEngine> engine_;
  testing_support::TempDir resources_;  // the resource root: rule tables and level files
  std::string previousRoot_;

  GameplayController* controller = nullptr;
  BubbleBoard* board = nullptr;
  ArrowController* arrow = nullptr;
  engine::GameObject* camera = nullptr;
  engine::GameObject* screen = nullptr;
};

}  // namespace gameplaytest
