// SPDX-License-Identifier: MIT
// The puzzle board alone, under a fake host: the order of its reports for one shot (the score
// depends on it), its end test, the flight it is fired with, and what it asks of the host
// instead of the game (the mode, the sounds).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/Bubble.h"
#include "board/BubbleBoard.h"
#include "data/GlobalData.h"
#include "board/PlayArea.h"
#include "engine/core/Engine.h"
#include "tests/board/BoardFixture.h"
#include "tests/board/FakeBoardHost.h"

namespace boardtest {
namespace {

using Log = std::vector<std::string>;

// The board tests' engine and level files, with a puzzle board opened under a FakeBoardHost
// instead of the game screen.
class FakeHostBoardTest : public BoardTest {
 protected:
  // Writes `rows` as level 1 (startWithLeft), opens the host and the board and steps one
  // frame so the layout is created. Play is live from then on.
  void OpenBoard(const std::vector<std::string>& rows) {
    WriteLevel(1, true, rows);
    GlobalData::gameMode = GlobalData::PUZZLE_MODE;
    GlobalData::SetCurrentLevel(1);
    engine::Engine& e = engine_->get();
    host = e.CreateObject("Host")->AddComponent<FakeBoardHost>();
    engine::GameObject* obj = e.Instantiate(
        engine::Prefab{"Board",
                       [](engine::GameObject& o) { o.AddComponent<BubbleBoard>()->BubblePrefab = BubbleTemplate(); }},
        {0, 0, 0}, {0, 0, 0});
    board = obj->GetComponent<BubbleBoard>();
    ASSERT_NE(board, nullptr);
    board->InitBubbleBoard();
    // As on the game screen, play is not live while the layout loads (an empty board would win).
    host->playing = false;
    Step();
    ASSERT_TRUE(board->isDoneLoading());
    host->playing = true;
  }
  // Lands a bubble of `id` on the free cell (x, y) and runs the board's next step.
  Bubble* LandAndStep(int id, int x, int y) {
    Bubble* b = Land(id, x, y);
    Step();
    return b;
  }

  FakeBoardHost* host = nullptr;
};

TEST_F(FakeHostBoardTest, OneShotIsReportedInTheOrderTheScoreDependsOn) {
  // The shot joins the pair in row 0 (a ring squirrel among them); what hung from the pair,
  // a ring squirrel first, falls; the 4 at the far end stays.
  OpenBoard({". . 1 101 . 4", ". . 501", ". . 6 6"});
  host->combo = 2;
  host->log.clear();
  LandAndStep(1, 1, -1);
  EXPECT_EQ(host->log, (Log{"landed", "combo 3", "burst reward",              //
                            "kill 1,-1", "kill 2,0", "squirrel", "kill 3,0",  //
                            "fall 3", "squirrel", "drop 2,-1", "drop 2,-2", "drop 3,-2", "pass ended"}));
  EXPECT_EQ(host->squirrels, 2);
  EXPECT_EQ(host->touchSounds, 1) << "the host plays the landing's touch";
  EXPECT_EQ(BoardCells(), (std::vector<std::pair<int, int>>{{5, 0}}));

  // A shot that bursts nothing ends the run and reports nothing else.
  host->log.clear();
  LandAndStep(2, 5, -1);
  EXPECT_EQ(host->log, (Log{"landed", "combo 0"}));
}

TEST_F(FakeHostBoardTest, TheEndTestAfterAPass) {
  const struct {
    const char* what;
    std::vector<std::string> rows;
    bool playing, chance, inFlight;
    Log tail;  // the log after the landing
  } cases[] = {
      {"an emptied board wins",
       {". 1 1"},
       true,
       true,
       false,
       {"combo 1", "burst reward", "kill 1,-1", "kill 1,0", "kill 2,0", "pass ended", "victory"}},
      {"bubbles left and nothing to fire loses", {". 2 . 3"}, true, false, false, {"combo 0", "defeat"}},
      {"a bubble still in flight is a chance", {". 2 . 3"}, true, false, true, {"combo 0"}},
      {"no pass while play is not live", {". 1 1"}, false, false, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    OpenBoard(c.rows);
    host->playing = c.playing;
    host->chance = c.chance;
    // Out of reach of the mass: it counts as a chance, the board never takes it.
    if (c.inFlight) board->Fire(MakeBubble(4, {0, -3.5f, 0}), {0, 1.f / 7});
    host->log.clear();
    LandAndStep(1, 1, -1);
    Log expected{"landed"};
    expected.insert(expected.end(), c.tail.begin(), c.tail.end());
    EXPECT_EQ(host->log, expected);
  }
}

TEST_F(FakeHostBoardTest, TheBoardTakesAtMostOneFlyingBubbleAFrame) {
  OpenBoard({". 1 . . . . . 2"});
  // Both already meet the mass where they are: just under the 1 and just under the 2.
  Bubble* first = MakeBubble(3, CellWorld(1, 0) + engine::Vec3{0, -0.2f, 0});
  Bubble* second = MakeBubble(4, CellWorld(7, 0) + engine::Vec3{0, -0.2f, 0});
  for (Bubble* b : {first, second}) board->Fire(b, {0, 1.f / 7});
  host->log.clear();
  Step();
  ASSERT_EQ(board->FlyingBubbles().size(), 1u);
  EXPECT_EQ(board->FlyingBubbles()[0].get(), second);
  EXPECT_EQ(BoardCells().size(), 3u);
  Step();
  EXPECT_TRUE(board->FlyingBubbles().empty());
  EXPECT_EQ(BoardCells().size(), 4u);
  EXPECT_EQ(std::count(host->log.begin(), host->log.end(), "landed"), 2);
}

// Fired, a bubble is the board's: it moves a step each time the flight is stepped, bounces off
// the walls, lands on the mass (out of the flight, on the board, one touch) or leaves at the
// bottom (out of the flight, its burst on the host); a recall hides and forgets what still flies.
TEST_F(FakeHostBoardTest, TheBoardFliesWhatItIsFiredWith) {
  OpenBoard({". 1 . . . . . 2"});
  const float step = 1.f / 7;
  Bubble* up = MakeBubble(3, CellWorld(1, 0) - engine::Vec3{0, 1.f, 0});
  Bubble* down = MakeBubble(4, {0, PlayArea::BotWall + 0.5f, 0});
  Bubble* wall = MakeBubble(5, {PlayArea::RightWall - 0.45f, -2.f, 0});
  const engine::Ref<Bubble> downRef = down;
  Step();  // their creation step
  board->Fire(up, {0, step});
  board->Fire(down, {0, -step});
  board->Fire(wall, {step, 0});
  ASSERT_EQ(board->FlyingBubbles().size(), 3u);
  host->log.clear();
  const float wallStart = wall->gameObject()->position().x;
  bool bounced = false;
  for (int frame = 0; frame < 10; ++frame) {
    board->StepFlight();
    Step();
    bounced = bounced || wall->velocity.x < 0;
  }
  EXPECT_EQ(up->gameObject()->parent(), board->gameObject()) << "landed";
  EXPECT_EQ(up->_positionY, -1);
  EXPECT_EQ(host->touchSounds, 1);
  EXPECT_EQ(std::count(host->log.begin(), host->log.end(), "landed"), 1);
  EXPECT_TRUE(!downRef || downRef->markedToKill) << "left at the bottom and burst";
  EXPECT_TRUE(bounced) << "the wall turned it";
  EXPECT_LT(wall->gameObject()->position().x, wallStart + 10 * step);
  ASSERT_EQ(board->FlyingBubbles().size(), 1u);
  EXPECT_EQ(board->FlyingBubbles()[0].get(), wall);

  EXPECT_EQ(board->RecallFlight(), 1);
  EXPECT_TRUE(board->FlyingBubbles().empty());
  EXPECT_FALSE(wall->gameObject()->activeSelf());
}

// The launch after a won game flies as the host's mode says, whatever the game-wide mode
// holds: after a puzzle every bubble goes up and to the right, after an endless game up and
// either way. The bubbles hang apart and away from the right wall, so that nothing but the
// push moves them sideways.
TEST_F(FakeHostBoardTest, TheVictoryLaunchFollowsTheHostsMode) {
  for (const GlobalData::GameMode mode : {GlobalData::PUZZLE_MODE, GlobalData::ENDLESS_MODE}) {
    SCOPED_TRACE(mode == GlobalData::PUZZLE_MODE ? "puzzle" : "endless");
    Restart();
    OpenBoard({"1 . 2 . 3", "", "1 . 2 . 3", "", "1 . 2 . 3"});
    host->playing = false;  // no pass: the rows that hang free stay where they are
    host->mode = mode;
    GlobalData::gameMode = mode == GlobalData::PUZZLE_MODE ? GlobalData::ENDLESS_MODE : GlobalData::PUZZLE_MODE;
    std::vector<engine::Ref<Bubble>> launched(board->_bubbleList.begin(), board->_bubbleList.end());
    ASSERT_EQ(launched.size(), 9u);
    std::vector<engine::Vec3> start;
    for (const auto& b : launched) {
      start.push_back(b->gameObject()->position());
      host->StartSequence(b->shootUp(0), b.get());
    }
    Step(10);
    int left = 0;
    for (size_t i = 0; i < launched.size(); ++i) {
      ASSERT_TRUE(launched[i]);
      const engine::Vec3 moved = launched[i]->gameObject()->position() - start[i];
      EXPECT_GT(moved.y, 0.f);
      if (moved.x < 0) ++left;
    }
    if (mode == GlobalData::PUZZLE_MODE) {
      EXPECT_EQ(left, 0);
    } else {
      EXPECT_GT(left, 0);
      EXPECT_LT(left, 9);
    }
  }
}

}  // namespace
}  // namespace boardtest
