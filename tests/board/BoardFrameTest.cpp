// SPDX-License-Identifier: MIT
// The board from frame to frame: placing itself and the view, loading the layout, landing and
// backing up to a free cell, handing over flying bubbles, gliding to its height, the end test.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "audio/BaseManager.h"
#include "board/Bubble.h"
#include "content/Layout.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "tests/board/BoardFixture.h"

namespace {

using boardtest::BoardTest;
using CellList = std::vector<std::pair<int, int>>;

// Drives a real board inside the game screen one frame at a time and checks where it and its
// bubbles end up. Each test writes a level file, opens the screen on it, then either hands a
// bubble straight to the board or makes play live and steps frames. Rules are written before the
// screen opens, and play starts after the layout has loaded. Heights and distances follow from the
// row pitch of 0.425.
class BoardFrameTest : public BoardTest {};

TEST_F(BoardFrameTest, ShortLayoutHangsFromTheTopLimit) {
  WriteLevel(1, true, {". 1", ". 1", ". 1", ". 1", ". 1"});
  OpenScreen(1);
  const engine::Vec3 p = board->gameObject()->position();
  EXPECT_FLOAT_EQ(p.y, 3.f);
  EXPECT_FLOAT_EQ(p.x, content::layout::kBoardPosition.x - 0.2125f)
      << "no x = 10 and no short row at x = 0: half a pitch left";
  EXPECT_FLOAT_EQ(camera->position().y, 0.f);
  EXPECT_EQ(board->getMapData(), board->mapData.get());
  EXPECT_EQ(board->getBubbleList(), &board->_bubbleList);
}

// The board takes the higher of two heights: 3, or the one that puts its lowest row at -0.2.
// Twenty rows end at row -19, so -0.2 + 19 * 0.425 = 7.875. The camera rises by what exceeds 3,
// here 4.875. Five rows would need only 1.5, so a short layout stays at 3.
TEST_F(BoardFrameTest, TallLayoutRaisesTheView) {
  std::vector<std::string> rows(20, "1");
  WriteLevel(1, false, rows);
  OpenScreen(1);
  EXPECT_NEAR(board->gameObject()->position().y, 7.875f, 1e-5);
  EXPECT_NEAR(camera->position().y, 4.875f, 1e-5);
  EXPECT_EQ(board->_bubbleList.size(), 20u);
}

TEST_F(BoardFrameTest, LoadingSpreadsOverFramesTopRowsFirst) {
  WriteLevel(1, true, {". 1 2 3", ". 4 5", ". 6 7"});
  // Opened without the loading frame, so that the limit below is in place before the first bubble
  // is made. Seven cells at three a frame then load as 3, 6 and 7.
  OpenScreen(1, false);
  board->bubbleCreatePerFrame = 3;
  Step();
  EXPECT_EQ(BoardCells(), (CellList{{1, 0}, {2, 0}, {3, 0}}));
  EXPECT_FALSE(board->isDoneLoading());
  Step();
  EXPECT_EQ(board->_bubbleList.size(), 6u);
  EXPECT_FALSE(board->isDoneLoading());
  Step();
  EXPECT_EQ(board->_bubbleList.size(), 7u);
  EXPECT_TRUE(board->isDoneLoading());
  EXPECT_EQ(At(2, -2)->ID, 7);
  Step(3);
  EXPECT_EQ(board->_bubbleList.size(), 7u) << "loading stops with the layout";
}

// Id 18 is the placeholder. The 25 of them draw from three 2s and one 5, so about three in four
// should become 2. Exactly two ids in the count means that no 18 is left.
TEST_F(BoardFrameTest, PlaceholderTakesAColourOfTheLayout) {
  std::vector<std::string> rows = {". 2 2 2 5 18 18 18 18 18 18", ". 18 18 18 18 18 18 18 18 18",
                                   ". 18 18 18 18 18 18 18 18 18 18"};
  WriteLevel(1, true, rows);
  OpenScreen(1);
  std::map<int, int> ids;
  for (const auto& ref : board->_bubbleList) ++ids[ref->ID];
  EXPECT_EQ(ids.size(), 2u);
  EXPECT_GT(ids[2], ids[5]) << "colours come with the odds of their counts";
  EXPECT_GE(ids[5], 1);
}

// The bubble arrives over a taken cell and backs along its path, a tenth of its flight step
// at a time, into the first free cell.
TEST_F(BoardFrameTest, LandingBacksUpToAFreeCell) {
  WriteLevel(1, true, {". 1 1 1 1 1 1 1 1 1"});
  OpenScreen(1);
  // The 0.05 decides the column. Backing down leaves row 0 after 15 steps of 1/70, just over half
  // a pitch. In the short row below, x is then (2.175 - 0.2125) / 0.425 = 4.6, which rounds to 5;
  // without the offset it would be 4.5, a tie that rounds to 4.
  Bubble* b = Fly(3, CellWorld(5, 0) + engine::Vec3{0.05f, 0, 0}, {0, 1.f / 7});
  board->AddFlyingBubble(b);
  EXPECT_EQ(b->_positionX, 5);
  EXPECT_EQ(b->_positionY, -1);
  EXPECT_EQ(b->gameObject()->localPosition, board->CellPosition(5, -1));
  EXPECT_EQ(b->gameObject()->parent(), board->gameObject());
  EXPECT_EQ(b->gameObject()->tag, "bubble");
  EXPECT_FALSE(b->isMoving);
  EXPECT_TRUE(controller->FlyingBubbles().empty());
  EXPECT_EQ(board->_bubbleList.front().get(), b) << "landed bubbles go to the front";
  ASSERT_EQ(b->linkedBubbles.size(), 2u);
  EXPECT_EQ(b->linkedBubbles[0].get(), At(5, 0));
  EXPECT_EQ(b->linkedBubbles[1].get(), At(6, 0));
  EXPECT_EQ(board->_lastFlyingBubble.get(), b);
  EXPECT_TRUE(board->needUpdateBoard);
  EXPECT_TRUE(At(5, 0)->PartAnimator()->enabled()) << "its neighbours shiver";
}

// A bubble that bounced off the left wall just before landing backs up through the bounce:
// its backing step mirrors at the wall, so it ends right of where it came from (column 1 of
// its own row), not beyond the wall in column -1.
TEST_F(BoardFrameTest, BackingMirrorsAtTheWall) {
  // The bubble's x is given in world units, so the board must not be shifted sideways. The cell at
  // x = 10 of the top row and the one at x = 0 of the short rows keep the shift at 0.
  WriteLevel(1, true, {"1 1 1 1 1 1 1 1 1 1 1", "1", "1", "1", ". . . . 1"});
  OpenScreen(1);
  ASSERT_FLOAT_EQ(board->gameObject()->position().x, content::layout::kBoardPosition.x);
  Bubble* b = Fly(3, {-1.95f, CellWorld(0, -2).y, 0}, {0.1f, 0.1f});
  ASSERT_NE(At(0, -2), nullptr) << "the flight ends over a taken cell";
  board->AddFlyingBubble(b);
  EXPECT_EQ(b->_positionX, 1);
  EXPECT_EQ(b->_positionY, -2);
}

TEST_F(BoardFrameTest, BubbleWithoutAPathTakesTheNearestFreeCell) {
  WriteLevel(1, true, {". 1 1 1"});
  OpenScreen(1);
  // With no velocity a backing step goes nowhere, so the path can't lead out of the taken cell.
  // The checks leave open which free cell is chosen.
  Bubble* b = Fly(3, CellWorld(2, 0), {0, 0});
  board->AddFlyingBubble(b);
  EXPECT_EQ(At(b->_positionX, b->_positionY), b);
  EXPECT_NE(std::pair(b->_positionX, b->_positionY), std::pair(2, 0));
}

// Over a free cell there is nothing to back out of: the bubble takes that cell, moving or
// not, and nothing is logged.
TEST_F(BoardFrameTest, BubbleOverAFreeCellTakesItQuietly) {
  const engine::Vec2 velocities[] = {{0, 0}, {0, 1.f / 7}};
  for (const engine::Vec2 v : velocities) {
    SCOPED_TRACE(v.y);
    Restart();
    WriteLevel(1, true, {". 1 1 1"});
    OpenScreen(1);
    Bubble* b = Fly(3, CellWorld(2, -1), v);
    // Capturing starts only here, so messages from opening the level don't count. The front line
    // is read only when the check fails, that is, when there is one.
    engine::LogCapture log;
    board->AddFlyingBubble(b);
    EXPECT_EQ(std::pair(b->_positionX, b->_positionY), std::pair(2, -1));
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
  }
}

TEST_F(BoardFrameTest, LandingPlaysTheTouchSound) {
  auto sounds = std::make_shared<BaseManager>();
  sounds->sfxTouched = engine_->get().audio().clips().Find("sfxTouched");
  BaseManager::Register(sounds);
  WriteLevel(1, true, {". 1"});
  OpenScreen(1);
  // Shows that opening the screen made no such object, so the one found later comes from the
  // landing.
  EXPECT_EQ(engine::FindObject("AudioPlayObject"), nullptr);
  Land(2, 1, -1);
  EXPECT_NE(engine::FindObject("AudioPlayObject"), nullptr);
}

TEST_F(BoardFrameTest, FlyingBubbleAboveTheBoardMeetsTheCeiling) {
  WriteLevel(1, true, {". . . . . . . . 1"});
  OpenScreen(1);
  StartPlay();
  // No bubble hangs in column 1 or next to it, so only the ceiling can stop this flight. Row 0 is
  // about 7 steps away; the limit of 30 turns a miss into a failure instead of an endless loop.
  Bubble* b = Fly(4, CellWorld(1, 0) - engine::Vec3{0, 1.f, 0}, {0, 1.f / 7});
  for (int i = 0; i < 30 && b->isMoving; ++i) Step();
  EXPECT_FALSE(b->isMoving);
  EXPECT_EQ(b->_positionX, 1);
  EXPECT_EQ(b->_positionY, 0);
  EXPECT_EQ(At(1, 0), b);
}

TEST_F(BoardFrameTest, OneHandOverPerFrameInFlightOrder) {
  WriteLevel(1, true, {". . 1 . . . 1"});
  OpenScreen(1);
  StartPlay();
  Step();  // the start-of-play pass
  // A bubble meets another within about 0.25 on each axis. From 0.3 below, one step of 0.1 brings
  // both to 0.2 in the same frame.
  Bubble* first = MakeBubble(2, CellWorld(2, 0) - engine::Vec3{0, 0.3f, 0});
  Bubble* second = MakeBubble(3, CellWorld(6, 0) - engine::Vec3{0, 0.3f, 0});
  // Both need a frame to start before they can be launched; the launch order then sets who is
  // handed over first.
  Step();
  Launch(first, {0, 0.1f});
  Launch(second, {0, 0.1f});
  Step();  // both come within reach in this frame
  EXPECT_FALSE(first->isMoving);
  EXPECT_TRUE(second->isMoving);
  EXPECT_EQ(controller->FlyingBubbles().size(), 1u);
  Step();
  EXPECT_FALSE(second->isMoving);
  EXPECT_TRUE(controller->FlyingBubbles().empty());
}

TEST_F(BoardFrameTest, BoardSinksOnePitchWhenItsLowestRowGoes) {
  std::vector<std::string> rows(10, ". 1 1");
  // The lowest row has its own colour, so the shot bursts just that row and the rows of 1 stay.
  // The lowest row moves from -10 to -9, and the target height from 4.05 to 3.625.
  rows.push_back(". 2 2");
  WriteLevel(1, true, rows);
  OpenScreen(1);
  StartPlay();
  Step();  // the start-of-play pass settles the board
  const float start = board->gameObject()->position().y;
  ASSERT_NEAR(start, 4.05f, 1e-5);
  ASSERT_FALSE(board->needUpdateMoving);

  Land(2, 1, -11);  // bursts the lowest row with it
  std::vector<float> heights;
  for (int frame = 0; frame < 20; ++frame) {
    // Cleared before each step, so a true value afterwards was set by that step. The loop breaks
    // before its own check in the last step, which is why the flag is tested again below.
    controller->needUpdateArrowPosition = false;
    Step();
    heights.push_back(board->gameObject()->position().y);
    if (!board->needUpdateMoving) break;
    EXPECT_TRUE(controller->needUpdateArrowPosition) << frame;
  }
  ASSERT_EQ(heights.size(), 15u) << "14 steps of 0.03, then the last 0.005";
  EXPECT_NEAR(heights[0], start - 0.03f, 1e-4);
  EXPECT_NEAR(heights[13], start - 14 * 0.03f, 1e-4);
  // The last step stops on the target: a full fifteenth step would sink 0.45 instead of 0.425.
  EXPECT_FLOAT_EQ(heights[14], board->TargetHeight());
  EXPECT_NEAR(heights[14], start - 0.425f, 1e-4);
  EXPECT_TRUE(controller->needUpdateArrowPosition) << "set in the last step too";
}

TEST_F(BoardFrameTest, EndTestAfterEachPass) {
  struct Case {
    const char* what;
    int shots;
    int shotId;
    bool ended;
  };
  const Case cases[] = {
      {"a shot that bursts nothing with nothing left to fire loses", 0, 3, true},
      {"a shot that bursts nothing with bubbles in the queue plays on", 5, 3, false},
      {"the last shot clearing the board wins with no shot left", 0, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    // Restarting keeps the rule tables, so each case writes its own number of shots before opening
    // the screen.
    SetRules(99, c.shots);
    WriteLevel(1, true, {". 1 1"});
    OpenScreen(1);
    // Landed before play starts, so the first live step judges this shot.
    Land(c.shotId, 1, -1);
    StartPlay();
    Step();
    EXPECT_EQ(controller->gameEnded, c.ended);
    // The end flag is the same for a win and a loss; the emptied board tells them apart.
    EXPECT_EQ(board->_bubbleList.empty(), c.shotId == 1);
  }
}

TEST_F(BoardFrameTest, NothingHappensBeforePlayOrAfterTheEnd) {
  WriteLevel(1, true, {". 1 1"});
  OpenScreen(1);
  // Completes a group of three, so a single pass would burst it and leave fewer than three bubbles
  // listed.
  Land(1, 1, -1);
  Step(3);
  EXPECT_EQ(board->_bubbleList.size(), 3u) << "no pass before play starts";
  StartPlay();
  controller->gameEnded = true;
  Step();
  EXPECT_EQ(board->_bubbleList.size(), 3u) << "nor after the end";
}

}  // namespace
