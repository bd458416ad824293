// SPDX-License-Identifier: MIT
// The board's rule book on small fixture levels: one shot lands, the processing pass runs, and
// the test reads what the controller was handed (kill and drop lists, combo, score, squirrels).
// Layouts put row 0 first; row 0 is a full row (11 cells), row -1 short (10), and so on.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "board/Bubble.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/board/BoardFixture.h"
#include "tests/board/RuleCases.h"

namespace {

using boardtest::BoardTest;
using boardtest::CellList;
using boardtest::RuleCase;
using boardtest::RuleCases;

class BoardRulesTest : public BoardTest {
 protected:
  void Open(const std::vector<std::string>& rows) {
    WriteLevel(1, true, rows);
    OpenScreen(1);
  }
  static CellList Sorted(CellList c) {
    std::sort(c.begin(), c.end());
    return c;
  }
};

TEST_F(BoardRulesTest, OneShotThenTheProcessingPass) {
  for (const RuleCase& c : RuleCases()) {
    SCOPED_TRACE(c.what);
    Restart();
    Open(c.rows);
    controller->scoring.ComboCount = 2;
    Land(c.shotId, c.shotX, c.shotY);
    for (int i = 0; i < c.passes; ++i) board->UpdateProcessList();
    EXPECT_EQ(Cells(controller->KillList), c.burst);
    EXPECT_EQ(Cells(controller->DropList), c.fallen);
    EXPECT_EQ(controller->scoring.ComboCount, c.comboAfter);
    EXPECT_EQ(controller->needUpdateBullet, c.bulletFlag);
    EXPECT_EQ(controller->scoring.CurrentScore, c.score);
    EXPECT_EQ(controller->scoring.CurrentSquirrel, c.squirrels);
    EXPECT_EQ(Sorted(BoardCells()), Sorted(c.remaining));
  }
}

TEST_F(BoardRulesTest, GroupBurstsOutwardFromTheShot) {
  Open({". 1 1 1 . 2"});
  Bubble* shot = Land(1, 1, -1);
  board->UpdateProcessList();
  ASSERT_EQ(controller->KillList.size(), 4u);
  EXPECT_EQ(shot->dieDelayCount, 0);
  std::map<std::pair<int, int>, int> delays;
  for (const auto& ref : controller->KillList) delays[{ref->_positionX, ref->_positionY}] = ref->dieDelayCount;
  // Grid distance from the shot at (1, -1).
  EXPECT_EQ(delays[(std::pair{1, 0})], 1);
  EXPECT_EQ(delays[(std::pair{2, 0})], 2);
  EXPECT_EQ(delays[(std::pair{3, 0})], 3);
  EXPECT_TRUE(board->needUpdateBoard) << "one more pass follows a burst";
  EXPECT_EQ(board->_lastFlyingBubble, nullptr);
}

TEST_F(BoardRulesTest, ThunderRowBurstsFromTheThunderOutward) {
  Open({". 2 2 14 2 3"});
  Land(1, 3, -1);
  std::map<int, int> delays;
  for (const auto& ref : board->_nextProcessList) delays[ref->_positionX] = ref->dieDelayCount;
  EXPECT_EQ(delays, (std::map<int, int>{{1, 2}, {2, 1}, {3, 0}, {4, 1}, {5, 2}}));
}

TEST_F(BoardRulesTest, PlasmaSweepsOneAfterAnother) {
  Open({". 5 17 . 5 2 5"});
  Bubble* shot = Land(5, 1, -1);
  // Queued at landing, in board-list order (the shot first), 0.05 s apart.
  ASSERT_EQ(board->_nextProcessList.size(), 5u);
  EXPECT_EQ(board->_nextProcessList[0].get(), shot);
  EXPECT_EQ(shot->dieDelayCount, 1);
  EXPECT_EQ(board->_nextProcessList[2]->dieDelayCount, 3);
  EXPECT_EQ(board->_nextProcessList[3]->dieDelayCount, 4);
  EXPECT_EQ(board->_nextProcessList[4]->ID, 17);
}

TEST_F(BoardRulesTest, WildBubbleKeepsItsLookUntilItBursts) {
  Open({". 4 4 . 2"});
  Bubble* wild = Land(19, 1, -1);
  board->UpdateProcessList();
  EXPECT_EQ(wild->ID, 4);
  EXPECT_EQ(wild->ShowingPart->GetComponent<engine::SpriteRenderer>()->sprite.name(), "plain_11");
  EXPECT_EQ(board->_lastFlyingBubble.get(), wild);
  EXPECT_TRUE(board->needUpdateBoard);
}

TEST_F(BoardRulesTest, WildBubbleThatTurnsPlainShowsItsNewColour) {
  Open({". 4 6"});
  Bubble* wild = Land(19, 1, -1);
  board->UpdateProcessList();
  EXPECT_EQ(wild->ID, 6);
  EXPECT_EQ(wild->ShowingPart->GetComponent<engine::SpriteRenderer>()->sprite.name(), "plain_05");
  EXPECT_EQ(wild->PartAnimator()->currentState(), "Touched-ID-6");
  EXPECT_EQ(board->_lastFlyingBubble, nullptr);
}

TEST_F(BoardRulesTest, WildBubbleWithNoColourAnywhereStaysWild) {
  Open({". 13 13"});
  Bubble* wild = Land(19, 1, -1);
  board->UpdateProcessList();
  EXPECT_EQ(wild->ID, 19);
  EXPECT_EQ(wild->ShowingPart->GetComponent<engine::SpriteRenderer>()->sprite.name(), "plain_11");
  EXPECT_EQ(board->_lastFlyingBubble, nullptr);
  EXPECT_EQ(board->GetRandomColor(), -1);
}

// A thunder row takes a ring-squirrel bubble that is still frozen (no neighbour thawed it
// before its turn). It leaves the board list with the others, so the fall test that follows
// neither counts its squirrel again nor keeps it on the board.
TEST_F(BoardRulesTest, FrozenBubbleBurstInPassCountsItsSquirrelOnce) {
  Open({". 2 2 2", ". 301 14", ". . . 3"});
  Bubble* ring = At(1, -1);
  ring->isFreezed = true;
  Land(5, 3, -1);
  board->UpdateProcessList();
  EXPECT_EQ(controller->scoring.CurrentSquirrel, 1);
  EXPECT_EQ(Cells(controller->KillList), (CellList{{3, -1}, {1, -1}, {2, -1}}));
  EXPECT_EQ(Cells(controller->DropList), (CellList{{3, -2}}));
  EXPECT_EQ(Sorted(BoardCells()), (CellList{{1, 0}, {2, 0}, {3, 0}}));
}

TEST_F(BoardRulesTest, ChangingBubblesTakeABoardColourAfterEveryShot) {
  Open({". 3003 3003 . 6 6 6"});
  Bubble* first = At(1, 0);
  Bubble* second = At(2, 0);
  second->markedToKill = true;
  Land(9, 7, -1);  // touches nothing of its colour
  board->UpdateProcessList();
  EXPECT_EQ(first->showingKind, Bubble::PartKind::Changing);
  EXPECT_TRUE(first->ID == 3 || first->ID == 6 || first->ID == 9) << first->ID;
  EXPECT_EQ(first->PartAnimator()->currentState(), "Touched");
  EXPECT_FALSE(second->PartAnimator()->enabled()) << "a bubble on its way out keeps its colour";
}

TEST_F(BoardRulesTest, PassWithoutALandingLeavesChangingBubblesAlone) {
  Open({". 3003 . 6"});
  board->UpdateProcessList();
  EXPECT_FALSE(At(1, 0)->PartAnimator()->enabled());
}

// The last needed squirrel drops everything in the middle of the burst step: the bubbles
// still to burst are already on the drop list and stay there; nothing is on both lists.
TEST_F(BoardRulesTest, LastSquirrelDropsEverythingInTheMiddleOfAPass) {
  SetRules(1, 30);
  Open({". 101 1 . 2 2", ". . . . 3", ". . . . 3 3"});
  Land(1, 1, -1);
  board->UpdateProcessList();
  EXPECT_EQ(controller->scoring.CurrentSquirrel, 1);
  EXPECT_TRUE(board->_bubbleList.empty());
  const CellList kills = Cells(controller->KillList);
  const CellList drops = Cells(controller->DropList);
  EXPECT_EQ(kills, (CellList{{1, -1}, {1, 0}}));
  EXPECT_EQ(Sorted(drops), (CellList{{2, 0}, {4, -2}, {4, -1}, {4, 0}, {5, -2}, {5, 0}}));
  EXPECT_EQ(kills.size() + drops.size(), 8u) << "every bubble handed over once";
}

TEST_F(BoardRulesTest, DropEverythingCountsNoSquirrelsAndEmptiesTheBoard) {
  Open({". 101 2 3", ". . 4", ". . 5"});
  board->DropEveryThing();
  EXPECT_TRUE(board->_bubbleList.empty());
  EXPECT_EQ(Cells(controller->DropList), (CellList{{1, 0}, {2, 0}, {3, 0}, {2, -1}, {2, -2}}));
  EXPECT_EQ(controller->scoring.CurrentSquirrel, 0);
  EXPECT_EQ(controller->scoring.CurrentScore, 0);
  controller->DropList.clear();
  board->DropEveryThing();
  EXPECT_TRUE(controller->DropList.empty());
}

TEST_F(BoardRulesTest, RandomColourIsWeightedByTheBoard) {
  Open({". 2 2 2 5 13 14"});
  std::map<int, int> seen;
  for (int i = 0; i < 400; ++i) ++seen[board->GetRandomColor()];
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_GT(seen[2], 240);
  EXPECT_GT(seen[5], 60);
}

TEST_F(BoardRulesTest, MeetingSquareAndSurroundedBubbles) {
  Open({". . 1 1 1", ". . 1 1 1", ". . 1 1 1"});
  const engine::Vec3 lone = CellWorld(2, 0);
  EXPECT_TRUE(board->MeetAnyBubble(lone + engine::Vec3{0.24f, -0.24f, 0}));
  EXPECT_FALSE(board->MeetAnyBubble(lone + engine::Vec3{-0.26f, 0, 0}));
  // (3, -1) is surrounded on all six sides.
  ASSERT_EQ(At(3, -1)->linkedBubbles.size(), 6u);
  const engine::Vec3 inner = CellWorld(3, -1);
  EXPECT_FALSE(board->MeetAnyBubble(inner + engine::Vec3{0.01f, 0.01f, 0}));
}

}  // namespace
