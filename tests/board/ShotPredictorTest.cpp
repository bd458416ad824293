// SPDX-License-Identifier: MIT
// The auto-player's shot predictor against the real board: on every layout of the board-rules
// table, shots fired by the controller at a fan of angles (the shallow ones bounce off both side
// walls on their way up) land on the cell the predictor names, and the processing passes burst
// and drop the bubbles it names, in the board's own order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/Bubble.h"
#include "board/BubbleBoard.h"
#include "board/ShotPredictor.h"
#include "tests/board/BoardFixture.h"
#include "tests/board/RuleCases.h"

namespace {

using boardtest::CellList;

CellList Pairs(const std::vector<BoardGrid::Cell>& cells) {
  CellList out;
  for (const BoardGrid::Cell& c : cells) out.emplace_back(c.x, c.y);
  return out;
}

class ShotPredictorTest : public boardtest::BoardTest {};

TEST_F(ShotPredictorTest, PredictsTheBoardsLandingBurstsAndFalls) {
  const float angles[] = {14.f, 22.f, 45.f, 70.f, 84.f, 90.f, 97.f, 118.f, 140.f, 160.f, 167.f};
  int bouncing = 0;
  for (const boardtest::RuleCase& c : boardtest::RuleCases()) {
    for (float degrees : angles) {
      SCOPED_TRACE(std::string(c.what) + ", fired at " + std::to_string(degrees) + " degrees");
      Restart();
      WriteLevel(1, true, c.rows);
      OpenScreen(1);
      // The shot sits on the launcher from the first frame of play (a board without colours
      // gives the queue none); firing hands it to the board.
      const engine::Vec3 launcher = controller->parts.LoadedPosition->position();
      Bubble* shot = MakeBubble(c.shotId, launcher);
      controller->_loadedBubble = shot;
      StartPlay();
      Step();
      ASSERT_FALSE(board->needUpdateMoving) << "the board is at rest before the shot";

      const ShotPredictor predictor(SnapshotOf(*board));
      const ShotOutcome predicted = predictor.Predict(launcher, degrees, c.shotId, controller->_FlyingSpeedDiv);
      ASSERT_TRUE(predicted.lands);
      if (predicted.wallBounces > 0) ++bouncing;

      const float a = degrees * engine::kDeg2Rad;
      controller->ShootBubble(launcher + engine::Vec3{std::cos(a), std::sin(a), 0});
      for (int frame = 0; frame < 600 && board->_lastFlyingBubble != shot; ++frame) Step();
      ASSERT_EQ(board->_lastFlyingBubble.get(), shot) << "the shot never landed";
      // The passes the board would run in the frames that follow, without letting the
      // controller take the kill and drop lists away.
      StopPlay();
      for (int pass = 0; pass < 3 && board->needUpdateBoard; ++pass) {
        board->needUpdateBoard = false;
        board->UpdateProcessList();
      }

      EXPECT_EQ((std::pair{shot->_positionX, shot->_positionY}), (std::pair{predicted.cellX, predicted.cellY}));
      EXPECT_EQ(Cells(controller->KillList), Pairs(predicted.burstCells));
      EXPECT_EQ(Cells(controller->DropList), Pairs(predicted.droppedCells));
      EXPECT_EQ(controller->scoring.CurrentSquirrel, predicted.squirrels);
    }
  }
  EXPECT_GT(bouncing, 0) << "no fired shot met a side wall";
}

}  // namespace
