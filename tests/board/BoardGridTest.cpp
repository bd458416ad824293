// SPDX-License-Identifier: MIT
// The offset grid: cell <-> position on both row kinds, neighbour order, the layout's sideways
// shift, links made on placement and the cell lookup.
#include <gtest/gtest.h>

#include "board/BoardGrid.h"
#include "board/BubbleBoard.h"
#include "engine/core/Engine.h"
#include "tests/board/BoardFixture.h"

namespace {

using BoardGrid::Cell;
using boardtest::BoardTest;

struct OffsetCase {
  bool startWithLeft;
  int x, y;
  engine::Vec3 offset;
};

TEST(BoardGrid, CellToOffsetOnBothRowKinds) {
  const OffsetCase cases[] = {
      {true, 0, 0, {0, 0, -0.5f}},
      {true, 0, -1, {0.2125f, -0.425f, -0.5f}},
      {true, 3, -2, {1.275f, -0.85f, -0.5f}},
      {true, 10, 0, {4.25f, 0, -0.5f}},
      {false, 0, 0, {0.2125f, 0, -0.5f}},
      {false, 0, -1, {0, -0.425f, -0.5f}},
      {true, 2, 1, {1.0625f, 0.425f, -0.5f}},  // above row 0: row 1 is short
  };
  for (const OffsetCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.startWithLeft << " (" << c.x << "," << c.y << ")");
    const engine::Vec3 o = BoardGrid::CellOffset(c.x, c.y, c.startWithLeft);
    EXPECT_FLOAT_EQ(o.x, c.offset.x);
    EXPECT_FLOAT_EQ(o.y, c.offset.y);
    EXPECT_FLOAT_EQ(o.z, c.offset.z);
    EXPECT_EQ(BoardGrid::CellAt(o, c.startWithLeft), (Cell{c.x, c.y})) << "round trip";
  }
}

TEST(BoardGrid, PositionToCellRoundsHalvesToEven) {
  // (0.64 - 0.2125) / 0.425 = 1.006 on row -1 (short).
  EXPECT_EQ(BoardGrid::CellAt({0.64f, -0.3f, 0}, true), (Cell{1, -1}));
  // Exact halves go to the even neighbour: 2.5 pitches gives 2, -2.5 gives -2, 3.5 gives 4.
  const float r = BoardGrid::R;
  ASSERT_EQ((2.5f * r) / r, 2.5f);
  EXPECT_EQ(BoardGrid::CellAt({2.5f * r, 0, 0}, true), (Cell{2, 0}));
  EXPECT_EQ(BoardGrid::CellAt({-2.5f * r, 0, 0}, true), (Cell{-2, 0}));
  EXPECT_EQ(BoardGrid::CellAt({3.5f * r, 0, 0}, true), (Cell{4, 0}));
  // The row rounds first: half a pitch up is still row 0.
  EXPECT_EQ(BoardGrid::CellAt({0, 0.5f * r, 0}, true).y, 0);
}

TEST(BoardGrid, RowKindFollowsParityAndTheLayoutFlag) {
  EXPECT_TRUE(BoardGrid::IsFullRow(0, true));
  EXPECT_FALSE(BoardGrid::IsFullRow(-1, true));
  EXPECT_TRUE(BoardGrid::IsFullRow(-2, true));
  EXPECT_FALSE(BoardGrid::IsFullRow(0, false));
  EXPECT_TRUE(BoardGrid::IsFullRow(-1, false));
  EXPECT_TRUE(BoardGrid::IsFullRow(-19, false));
}

TEST(BoardGrid, NeighbourOrderOnBothRowKinds) {
  // Short row -1.
  EXPECT_EQ(BoardGrid::Neighbours(4, -1, true),
            (std::array<Cell, 6>{{{3, -1}, {4, 0}, {5, 0}, {5, -1}, {4, -2}, {5, -2}}}));
  // Full row -2.
  EXPECT_EQ(BoardGrid::Neighbours(4, -2, true),
            (std::array<Cell, 6>{{{3, -2}, {3, -1}, {4, -1}, {5, -2}, {3, -3}, {4, -3}}}));
}

class BoardLayoutTest : public BoardTest {
 protected:
  BubbleBoard* MakeBoard(bool startWithLeft, std::vector<BubbleEntry> entries) {
    engine::GameObject* obj = engine_->get().CreateObject("Board");
    auto* b = obj->AddComponent<BubbleBoard>();
    b->mapData = std::make_unique<MapData>();
    b->mapData->isStartWithLeft = startWithLeft;
    b->mapData->BubbleData = std::move(entries);
    return b;
  }
};

struct ShiftCase {
  const char* what;
  bool startWithLeft;
  std::vector<BubbleEntry> entries;
  float shift;
};

TEST_F(BoardLayoutTest, SidewaysShiftOfTheLayout) {
  const ShiftCase cases[] = {
      {"full rows use x = 10", true, {{0, 0, 1}, {10, 0, 1}, {0, -1, 1}}, 0},
      {"short row uses x = 0, no x = 10", true, {{3, 0, 1}, {0, -1, 1}}, 0.2125f},
      {"neither", true, {{3, 0, 1}, {4, -1, 1}}, -0.2125f},
      {"x = 10 decides before a later short x = 0", true, {{10, 0, 1}, {0, -1, 1}}, 0},
      {"short row first: full row x = 0", false, {{2, 0, 1}, {0, -1, 1}}, 0.2125f},
      {"short row first: no full x = 0", false, {{0, 0, 1}, {3, -1, 1}}, 0},
  };
  for (const ShiftCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FLOAT_EQ(MakeBoard(c.startWithLeft, c.entries)->GetMapDisplacement(), c.shift);
  }
}

TEST_F(BoardLayoutTest, PlacedBubblesLinkBothWaysInNeighbourOrder) {
  BubbleBoard* b = MakeBoard(true, {});
  b->BubblePrefab = boardtest::BubbleTemplate();
  Bubble* lone = b->CreateBubbleAt(4, -2, 1);
  EXPECT_TRUE(lone->linkedBubbles.empty());
  EXPECT_EQ(lone->gameObject()->parent(), b->gameObject());
  EXPECT_EQ(lone->gameObject()->localPosition, b->CellPosition(4, -2));

  Bubble* right = b->CreateBubbleAt(5, -2, 2);
  Bubble* above = b->CreateBubbleAt(4, -1, 3);  // a short row: both lie below it
  ASSERT_EQ(above->linkedBubbles.size(), 2u);
  EXPECT_EQ(above->linkedBubbles[0].get(), lone);   // (4, -2): fifth in order
  EXPECT_EQ(above->linkedBubbles[1].get(), right);  // (5, -2): sixth
  ASSERT_EQ(lone->linkedBubbles.size(), 2u);
  EXPECT_EQ(lone->linkedBubbles[0].get(), right);
  EXPECT_EQ(lone->linkedBubbles[1].get(), above);
  EXPECT_EQ(b->_bubbleList.size(), 3u);
}

TEST_F(BoardLayoutTest, CellLookupSkipsDestroyedBubbles) {
  BubbleBoard* b = MakeBoard(true, {});
  b->BubblePrefab = boardtest::BubbleTemplate();
  Bubble* first = b->CreateBubbleAt(2, 0, 1);
  EXPECT_EQ(b->GetBubbleAtGrid(2, 0), first);
  EXPECT_EQ(b->GetBubbleAtGrid(3, 0), nullptr);
  engine::Destroy(first->gameObject());
  Step();
  EXPECT_EQ(b->_bubbleList.size(), 1u) << "still listed";
  EXPECT_EQ(b->GetBubbleAtGrid(2, 0), nullptr);
}

TEST_F(BoardLayoutTest, CellLookupAgreesWithAWalkOfTheBoardListThroughEveryChange) {
  WriteLevel(1, true, {"1 1 2 2 1 1 2 2 1 1 2", "1 2 1 2 1 2 1 2 1 2", ". 2 . . . . . . 3 3 ."});
  OpenScreen(1);
  StartPlay();
  const auto walk = [&](int x, int y) -> Bubble* {
    for (const auto& ref : board->_bubbleList)
      if (Bubble* b = ref.get(); b && b->_positionX == x && b->_positionY == y) return b;
    return nullptr;
  };
  const auto agree = [&](const char* when) {
    SCOPED_TRACE(when);
    for (int y = 1; y >= -4; --y)
      for (int x = -1; x <= 11; ++x) ASSERT_EQ(board->GetBubbleAtGrid(x, y), walk(x, y)) << x << ", " << y;
  };
  agree("loaded");
  Land(3, 7, -2);  // goes to the front of the list, next to two of its colour
  agree("landed");
  Step();  // the pass bursts the three and takes them off the list
  EXPECT_EQ(walk(8, -2), nullptr);
  agree("burst");
  Step(3 * 60);  // their sequences end and destroy them
  agree("destroyed by their sequences");
  board->CreateBubbleAt(2, 0, 1);  // a second bubble on a taken cell: the walk finds the first
  agree("a twin appended");
  board->_bubbleList.erase(board->_bubbleList.begin() + 2);  // edited from outside the rules
  agree("edited from outside");
  engine::Destroy(walk(5, -1)->gameObject());
  Step();
  agree("destroyed while listed");
}

}  // namespace
