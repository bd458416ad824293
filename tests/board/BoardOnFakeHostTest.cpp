// SPDX-License-Identifier: MIT
// The puzzle board alone, under a fake host: the order of its reports for one shot (the score
// depends on it), its end test, and the hand-off of flying bubbles.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/Bubble.h"
#include "board/BubbleBoard.h"
#include "data/GlobalData.h"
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

}  // namespace
}  // namespace boardtest
