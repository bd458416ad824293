// SPDX-License-Identifier: MIT
// The endless board on the real game screen: its starting rows, the colours, the sinking mass
// and its pull-down, the danger timer, the pass's two differences (roots in the top row, the
// combo capped for groups), the stage target, pausing, and the opening's queue.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>
#include <string>

#include "board/BoardGrid.h"
#include "board/Bubble.h"
#include "board/PlayArea.h"
#include "content/Layout.h"
#include "data/BubbleIds.h"
#include "data/GlobalData.h"
#include "engine/core/Engine.h"
#include "gameplay/GameplayController.h"
#include "tests/board/endless/EndlessFixture.h"

namespace endlesstest {
namespace {

constexpr float kDt = 1.f / 60;
constexpr float kEps = 1e-4f;

// How many frames a timer of `seconds` takes to run down to zero or below, stepped the way the
// board steps it.
int FramesToRunDown(float seconds) {
  int n = 0;
  for (float t = seconds; t > 0; t -= kDt) ++n;
  return n;
}

TEST_F(EndlessTest, LoadingMakesOnePlainRowAFrameForTenFrames) {
  OpenEndless(false);
  EXPECT_EQ(endless->getMapData()->MapSizeY, 0);  // the opening pan takes no time
  EXPECT_FLOAT_EQ(BoardY(), BubbleBoardEndless::kStartY);
  for (int frame = 1; frame <= 10; ++frame) {
    EXPECT_FALSE(endless->isDoneLoading()) << frame;
    Step();
    EXPECT_EQ(endless->_currentRowCount, frame);
  }
  EXPECT_TRUE(endless->isDoneLoading());
  Step(5);  // nothing more while the opening runs
  ASSERT_EQ(LiveCount(), 100);
  for (int y = 0; y < 10; ++y) {
    SCOPED_TRACE("row " + std::to_string(y));
    EXPECT_EQ(endless->CheckLeftDisplacement(y), y % 2 == 1);
    std::set<int> xs;
    for (const auto& b : endless->_bubbleList) {
      if (!b || b->_positionY != y) continue;
      xs.insert(b->_positionX);
      EXPECT_GE(b->ID, 1);
      EXPECT_LE(b->ID, 4);
      EXPECT_EQ(b->special, 0);
      const engine::Vec3 at = b->gameObject()->localPosition;
      const engine::Vec3 want = BoardGrid::CellOffset(b->_positionX, y, false);
      EXPECT_NEAR(at.x, want.x, kEps);
      EXPECT_NEAR(BoardY() + at.y, 3.0f + 0.425f * static_cast<float>(y), kEps);
    }
    EXPECT_EQ(xs, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  }
}

TEST_F(EndlessTest, RowsMadeInPlayDrawTheSpecialKindsInOrderAndTheStartingRowsNone) {
  // A rate of 1 always hits; 0 never does.
  struct Case {
    std::array<int, 5> rates;  // thunder, plasma, changing, iron, squirrel
    const char* kind;
  } cases[] = {{{1, 1, 1, 1, 1}, "thunder"}, {{0, 1, 1, 1, 1}, "plasma"},   {{0, 0, 1, 1, 1}, "changing"},
               {{0, 0, 0, 1, 1}, "iron"},    {{0, 0, 0, 0, 1}, "squirrel"}, {{0, 0, 0, 0, 0}, "plain"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    OpenEndless(false);
    int* rates[] = {&endless->THUNDER_RATE, &endless->PLASMA_RATE, &endless->CHANGING_RATE, &endless->IRON_RATE,
                    &endless->SQUIRREL_RATE};
    for (size_t i = 0; i < 5; ++i) *rates[i] = c.rates[i];
    Step(10);
    ASSERT_TRUE(endless->didFinishLoading);
    for (const auto& b : endless->_bubbleList) ASSERT_TRUE(BubbleIds::IsColour(b->ID) && b->special == 0);
    endless->CreateBubbleRow();
    for (const auto& b : endless->_bubbleList) {
      if (!b || b->_positionY != 10) continue;
      const std::string kind = b->ID == BubbleIds::kThunder                    ? "thunder"
                               : b->ID == BubbleIds::kPlasma                   ? "plasma"
                               : b->ID == BubbleIds::kIron                     ? "iron"
                               : b->special == BubbleIds::kSpecialRingSquirrel ? "squirrel"
                               : b->showingKind == Bubble::PartKind::Changing  ? "changing"
                                                                               : "plain";
      EXPECT_EQ(kind, c.kind) << "x " << b->_positionX;
      if (kind == "changing" || kind == "squirrel" || kind == "plain") {
        EXPECT_TRUE(b->ID >= 1 && b->ID <= 4) << b->ID;
      }
    }
  }
}

TEST_F(EndlessTest, ColoursRiseEverySixthStageAndStopAtNine) {
  OpenEndless();
  endless->bubbleTypes = 8;
  endless->increaseBubbleType();
  EXPECT_EQ(endless->bubbleTypes, 9);
  endless->increaseBubbleType();
  EXPECT_EQ(endless->bubbleTypes, 9);

  endless->bubbleTypes = 4;
  const struct {
    int stage;  // before continuing
    int colours;
  } cases[] = {{1, 4}, {5, 5}, {6, 5}, {11, 6}};
  for (const auto& c : cases) {
    GlobalData::SetCurrentLevel(c.stage);
    controller->ContinuePlayEndless();
    EXPECT_EQ(endless->bubbleTypes, c.colours) << "stage " << c.stage << " -> " << c.stage + 1;
  }
}

TEST_F(EndlessTest, TheMassSinksSlowerNearTheLauncherAndStopsBelowTheDangerLine) {
  OpenEndless();
  Live();
  const struct {
    float lowest;
    float move;
    bool warning;
  } cases[] = {{1.5f, -0.005f, false},
               {0.5f, -0.001f, false},
               {1.0f, -0.005f, false},
               {-1.0f, -0.001f, false},
               {-1.01f, 0.f, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE("lowest at " + std::to_string(c.lowest));
    endless->onWarning = false;
    endless->dangerTimer = BubbleBoardEndless::DANGER_TIME;
    PlaceLowestAt(c.lowest);
    const float before = BoardY();
    Step();
    EXPECT_NEAR(BoardY() - before, c.move, 1e-5f);
    EXPECT_EQ(endless->onWarning, c.warning);
    EXPECT_FLOAT_EQ(endless->pullDownTime, 0.f);
  }
}

TEST_F(EndlessTest, AMassClearedHighIsPulledDownForAFifthOfASecond) {
  OpenEndless();
  Live();
  PlaceLowestAt(3.2f);
  float y = BoardY();
  Step();
  EXPECT_NEAR(BoardY() - y, -0.005f, 1e-5f);
  EXPECT_FLOAT_EQ(endless->pullDownTime, BubbleBoardEndless::PULL_DOWN_TIME);
  const int fast = FramesToRunDown(BubbleBoardEndless::PULL_DOWN_TIME);
  for (int i = 0; i < fast; ++i) {
    y = BoardY();
    Step();
    EXPECT_NEAR(BoardY() - y, -0.02f, 1e-5f) << "pull-down frame " << i;
  }
  // Now below the top limit: back to the creep.
  y = BoardY();
  Step();
  EXPECT_NEAR(BoardY() - y, -0.005f, 1e-5f);
}

TEST_F(EndlessTest, TenSecondsBelowTheLineLoseTheGameAndDropEverything) {
  OpenEndless();
  Live();
  PlaceLowestAt(-1.01f);
  const float y = BoardY();
  const int frames = FramesToRunDown(BubbleBoardEndless::DANGER_TIME);
  Step(frames - 1);
  EXPECT_FALSE(controller->gameEnded);
  EXPECT_TRUE(endless->onWarning);
  EXPECT_FLOAT_EQ(BoardY(), y);
  Step();
  EXPECT_TRUE(controller->gameEnded);
  EXPECT_EQ(controller->gameResult, 2);
  EXPECT_LE(endless->dangerTimer, 0.f);
  Step();
  EXPECT_EQ(LiveCount(), 0);  // the defeat drops the whole mass
}

TEST_F(EndlessTest, ClearingTheLowBubblesInTimeResetsTheDangerTimer) {
  OpenEndless();
  Live();
  PlaceLowestAt(-1.01f);  // row 0 below the line, row 1 above it
  Step(3 * 60);
  EXPECT_TRUE(endless->onWarning);
  EXPECT_NEAR(endless->dangerTimer, BubbleBoardEndless::DANGER_TIME - 3.f, 0.02f);
  RemoveRow(0);
  const float y = BoardY();
  Step();
  EXPECT_FALSE(endless->onWarning);
  EXPECT_FLOAT_EQ(endless->dangerTimer, BubbleBoardEndless::DANGER_TIME);
  EXPECT_NEAR(BoardY() - y, -0.001f, 1e-5f);  // sinking again, slowly
  EXPECT_FALSE(controller->gameEnded);
}

TEST_F(EndlessTest, PausingStopsTheMassAndTheDangerTimer) {
  OpenEndless();
  Live();
  for (float lowest : {1.5f, -1.01f}) {
    SCOPED_TRACE("lowest at " + std::to_string(lowest));
    PlaceLowestAt(lowest);
    Step(30);
    controller->gamePaused = true;
    const float y = BoardY();
    const float timer = endless->dangerTimer;
    const int rows = endless->_currentRowCount;
    Step(20 * 60);
    EXPECT_FLOAT_EQ(BoardY(), y);
    EXPECT_FLOAT_EQ(endless->dangerTimer, timer);
    EXPECT_EQ(endless->_currentRowCount, rows);
    EXPECT_FALSE(controller->gameEnded);
    controller->gamePaused = false;
    Step();
    EXPECT_NE(BoardY() == y, lowest > BubbleBoardEndless::BottomLimit);
  }
}

// The head-up display covers the top of the view down to here (world units, view at rest).
constexpr float kHudBottom =
    content::layout::kViewHalfHeight - content::layout::kHudHeight * 2 * content::layout::kViewHalfHeight / 960.f;

TEST_F(EndlessTest, NewRowsAppearUnderTheHeadUpDisplayAndTheMassNeverJumps) {
  OpenEndless();
  Live();
  int rowsSeen = 0;
  auto watch = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      const float y = BoardY();
      const int rows = endless->_currentRowCount;
      Step();
      ASSERT_LE(std::fabs(BoardY() - y), BubbleBoardEndless::kPullDownStep + 1e-5f) << "frame " << i;
      if (endless->_currentRowCount == rows) continue;
      ASSERT_EQ(endless->_currentRowCount, rows + 1);  // one row a frame at most
      ++rowsSeen;
      const float rowY = BoardY() + 0.425f * static_cast<float>(rows);
      EXPECT_GE(rowY - content::layout::kBubbleSize / 2, kHudBottom) << "row " << rows << " shows as it appears";
    }
  };
  watch(1800);  // the creep, with a row joining on top now and then
  const int creeping = rowsSeen;
  EXPECT_GE(creeping, 2);
  ClearBoard(endless->_currentRowCount - 1);  // an emptied board: rows join while it is pulled down
  watch(600);
  EXPECT_GE(rowsSeen - creeping, 5);
}

TEST_F(EndlessTest, TheMassHangsFromItsTopRowAndGetsNewRowsWhenItFalls) {
  const struct {
    int burstRow;
    size_t fallen;  // bubbles left without hold
  } cases[] = {{9, 90}, {0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE("burst row " + std::to_string(c.burstRow));
    OpenEndless();
    Live();
    PlaceLowestAt(0.5f);
    for (const auto& b : endless->_bubbleList)
      if (b && b->_positionY == c.burstRow) endless->_nextProcessList.emplace_back(b.get());
    endless->needUpdateBoard = true;
    Step();
    EXPECT_EQ(controller->KillList.size(), 10u);
    EXPECT_EQ(controller->DropList.size(), c.fallen);
    EXPECT_EQ(CountInRow(c.burstRow), 0);
    if (c.fallen > 0) {
      // The scan of the same frame found the board empty and began a new top row.
      EXPECT_EQ(LiveCount(), 10);
      EXPECT_EQ(CountInRow(10), 10);
      // The lone row is pulled down; the next one joins once its top is under the field's.
      for (int i = 0; i < 120 && CountInRow(11) == 0; ++i) Step();
      EXPECT_EQ(CountInRow(11), 10);
      EXPECT_GE(BoardY() + 11 * 0.425f, BubbleBoardEndless::kRowTopUpBelow);
    } else {
      EXPECT_EQ(LiveCount(), 90);
      EXPECT_EQ(endless->_currentRowCount, 10);
    }
  }
}

// A top row of two colour-1 bubbles, a gap at x = 2 and colour 3 beyond, high enough that the
// scan adds no row.
class EndlessPassTest : public EndlessTest {
 protected:
  void SetUpTopRow() {
    ClearBoard(9);
    Put(0, 9, 1);
    Put(1, 9, 1);
    for (int x = 3; x < 10; ++x) Put(x, 9, 3);
    PlaceLowestAt(4.2f);
  }
};

TEST_F(EndlessPassTest, GroupsRaiseTheComboOnlyToFifteenAndABombAlways) {
  const struct {
    int before;
    int landed;  // id of the landed bubble
    int after;
  } cases[] = {{14, 1, 15}, {15, 1, 15}, {15, BubbleIds::kBomb, 16}, {3, 2, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE("combo " + std::to_string(c.before) + ", landing id " + std::to_string(c.landed));
    OpenEndless();
    Live();
    SetUpTopRow();
    controller->scoring.ComboCount = c.before;
    Land(c.landed, 2, 9);
    Step();
    EXPECT_EQ(controller->scoring.ComboCount, c.after);
  }
}

TEST_F(EndlessPassTest, ReachingTheTargetWinsTheStageAndAnEmptiedBoardOnlyGetsANewRow) {
  const struct {
    int scoreBefore;  // the burst's combo pays 100
    bool won;
  } cases[] = {{GlobalData::ENDLESS_TARGET_EACHLEVEL - 100, true}, {GlobalData::ENDLESS_TARGET_EACHLEVEL - 101, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE("score " + std::to_string(c.scoreBefore));
    OpenEndless();
    Live();
    ClearBoard(9);
    Put(0, 9, 1);
    Put(1, 9, 1);
    PlaceLowestAt(4.2f);
    controller->scoring.CurrentScore = c.scoreBefore;
    Land(1, 2, 9);  // the last bubbles burst
    Step();
    EXPECT_EQ(controller->KillList.size(), 3u);
    EXPECT_EQ(controller->gameEnded, c.won);
    EXPECT_EQ(controller->gamePaused, c.won);
    EXPECT_EQ(controller->gameResult, c.won ? 1 : 0);
    // Either way the scan of the same frame put a new row on the emptied board.
    EXPECT_EQ(CountInRow(10), 10);
  }
}

// A shot straight up along the left wall meets nothing once the full rows' first cells are
// gone: a short row's first bubble is more than the meeting distance from the wall's margin.
// At the field's top the board takes it rather than let it fly on out of the field.
TEST_F(EndlessPassTest, AShotUpAnOpenWallLandsAtTheFieldsTop) {
  OpenEndless();
  Live();
  ClearBoard(10);  // row 10, the top row, is a short row
  for (int x = 0; x < 10; ++x) Put(x, 10, 3);
  for (int x = 1; x < 10; ++x) Put(x, 9, 3);  // the full row below, its first cell empty
  for (int y = 5; y < 9; ++y) Put(5, y, 3);   // keeps the lowest bubble low: a slow creep
  PlaceLowestAt(2.275f);                      // the top row at 4.4: no new row in the flight
  Bubble* shot = MakeBubble(2, {PlayArea::LeftWall + PlayArea::WallMargin, 2.f, -1.f});
  Step();
  endless->Fire(shot, {0, 1.f / 7});
  for (int i = 0; i < 120 && !controller->FlyingBubbles().empty(); ++i) Step();
  ASSERT_TRUE(controller->FlyingBubbles().empty()) << "the shot flew on, at y " << shot->gameObject()->position().y;
  EXPECT_EQ(shot->gameObject()->parent(), endless->gameObject());
  EXPECT_EQ(shot->_positionX, 0);
  EXPECT_EQ(shot->_positionY, 9);  // in the empty first cell, held by its neighbours
  EXPECT_EQ(endless->_currentRowCount, 11);
}

TEST_F(EndlessTest, TheOpeningLeavesOneLoadedAndOneWaitingBubble) {
  // With `early`, the board gave the queue a colour before the opening ended, as a board that
  // is ready at the screen's creation step would.
  for (bool early : {false, true}) {
    SCOPED_TRACE(early ? "waiting bubble made early" : "plain opening");
    OpenEndless();
    if (early) {
      controller->CreateBubbleBullet(0);
      ASSERT_TRUE(controller->_waitingBubble);
    }
    RunOpening();
    WaitForLoadedBubble();
    Step(30);
    int queued = 0;
    for (Bubble* b : engine_->get().FindObjectsOfType<Bubble>())
      if (b->gameObject()->tag == "flyingbubble") ++queued;
    EXPECT_EQ(queued, 2);
    ASSERT_TRUE(controller->_loadedBubble && controller->_waitingBubble);
    EXPECT_NE(controller->_loadedBubble.get(), controller->_waitingBubble.get());
  }
}

}  // namespace
}  // namespace endlesstest
