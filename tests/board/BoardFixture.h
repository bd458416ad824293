// SPDX-License-Identifier: MIT
#pragma once
// The board tests: a fresh engine, a temporary resource root holding the rule tables and the
// level files a test writes, and the game's own screen opened on them (the real
// GameplayController, puzzle board and squirrel counter).
//
// Bubbles a test makes itself come from a test-only template (four part templates, a frost
// overlay, physics body and collider) whose part sprites are named after the array and index
// they come from ("plain_10", "ring_02", "changing_03", "blank_04"), so a test can read which
// entry a bubble shows.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/Bubble.h"
#include "board/BubbleBoard.h"
#include "engine/core/GameObject.h"
#include "gameplay/GameplayController.h"
#include "tests/support/ResourceRoot.h"
#include "tests/support/TestEngine.h"

namespace boardtest {

// The test bubble template described above (usable without the fixture).
engine::Prefab BubbleTemplate();

// One level file. rows[0] is grid row 0 (the top row), rows[k] is row -k; each row lists its
// cells from x = 0 as whitespace-separated ids, "." for an empty cell. Full rows (under
// `startWithLeft`) take 11 cells, short rows 10. The level reader derives the row rule from
// the file's first line, so fixtures use an odd number of rows (and, with startWithLeft,
// leave x = 0 of the lowest row empty); the helper checks that the file reads back as meant.
std::string LevelText(bool startWithLeft, const std::vector<std::string>& rows);

// Score rules used by the fixture: combo k pays 100 k, each of n fallen bubbles 10 n.
constexpr int ComboReward(int k) { return 100 * (k > 14 ? 14 : k); }
constexpr int FallReward(int n) { return 10 * (n > 14 ? 14 : n); }

class BoardTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes "MapData/config_level_data_<level>". Rule tables give every level 1..9 the
  // squirrels in `requiredSquirrels` (default 99: the general drop never starts on its own)
  // and `shots` shots.
  void WriteLevel(int level, bool startWithLeft, const std::vector<std::string>& rows);
  void SetRules(int requiredSquirrels, int shots);

  // Opens the game screen for `level` (the controller's creation step runs the board's
  // InitBubbleBoard) and, with `load`, steps one frame so the layout is created.
  void OpenScreen(int level = 1, bool load = true);
  // A fresh engine (for one case of a table); rule tables and level files stay.
  void Restart();
  // Makes play live at once, without the opening.
  void StartPlay();
  // As after the end of a game: no opening, no queue, no board steps; the controller still
  // starts the sequences of its kill and drop lists.
  void StopPlay();

  // The bubble on a cell, or null.
  Bubble* At(int x, int y);
  // World position of a cell's centre.
  engine::Vec3 CellWorld(int x, int y);
  // A bubble made from the bubble template at a world position (not on the board).
  Bubble* MakeBubble(int id, engine::Vec3 world);
  // Puts a bubble that has started (a frame has passed since it was made) in flight with
  // `velocity`: fired into the board, as the controller fires one.
  void Launch(Bubble* b, engine::Vec2 velocity);
  // A bubble of `id` made at `world`, started (one frame) and launched.
  Bubble* Fly(int id, engine::Vec3 world, engine::Vec2 velocity);
  // Lands a bubble of `id` on the free cell (x, y), as the hand-off would.
  Bubble* Land(int id, int x, int y);

  // Grid cells of a list of bubbles, in order.
  static std::vector<std::pair<int, int>> Cells(const std::vector<engine::Ref<Bubble>>& list);
  std::vector<std::pair<int, int>> BoardCells() const;

  void Step(int frames = 1) { engine_->Step(frames); }

  std::unique_ptr<testing_support::TestEngine> engine_;
  testing_support::ResourceRoot resources_;  // rule tables and level files
  int requiredSquirrels_ = 99;
  int shots_ = 30;
  GameplayController* controller = nullptr;
  BubbleBoard* board = nullptr;
  engine::GameObject* counter = nullptr;  // the squirrel counter's anchor; face tokens become its children
  engine::GameObject* camera = nullptr;
};

}  // namespace boardtest
