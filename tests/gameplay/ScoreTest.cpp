// SPDX-License-Identifier: MIT
// Score, combos and their upgrade, squirrels, the star bar, the kill and drop lists, the
// blank bubble's penalty and whether the player can still shoot.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <set>

#include "data/BubbleIds.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/UIImage.h"
#include "engine/render/UIText.h"
#include "tests/gameplay/GameScreenFixture.h"

namespace gameplaytest {
namespace {

// Checks how the controller, on a real screen, pays for bursts and falls, upgrades the loaded
// bubble, counts squirrels, fills the star bar, collects bubbles to kill or drop, and takes shots
// away. Most tests write the controller's scoring fields directly, make one call and read the
// result, with no frame in between. Frames are stepped only where the work is spread over time, as
// in a burst or the handover of the lists. Tests that need board or queue bubbles begin with Play;
// the pure score tests only open the screen.
class ScoreTest : public GameScreenTest {
 protected:
  void SetUp() override {
    GameScreenTest::SetUp();
    WriteLevel(1, true, {". 1 1 2 2 1 1 2 2 1 1"});
  }
  // Skips the opening but still waits for the loaded bubble to come to rest, since several tests
  // recolour or replace it.
  void Play() {
    OpenScreen(1);
    StartPlay();
    WaitForLoadedBubble();
  }
};

TEST_F(ScoreTest, ComboAndFallRewardsFollowTheTableAndGrowFlatAboveFourteen) {
  OpenScreen(1);
  const struct {
    bool drop;
    int size;   // fallen bubbles (drop)
    int combo;  // ComboCount (burst)
    int points;
  } cases[] = {
      {false, 1, 1, ComboReward(1)},
      {false, 1, 0, ComboReward(0)},
      {false, 1, 14, ComboReward(14)},
      {false, 1, 16, ComboReward(14) + 2000 * 2},
      {true, 3, 0, 3 * FallReward(3)},
      {true, 14, 0, 14 * FallReward(14)},
      {true, 20, 0, 14 * FallReward(14) + 1000 * 6},
  };
  for (const auto& c : cases) {
    // Starting from 500 shows that a reward is added to the score and does not replace it. Worked
    // values: combo 16 pays 1400 + 2 x 2000 = 5400, and a fall of 20 pays 14 x 140 + 6 x 1000 =
    // 7960.
    controller->scoring.CurrentScore = 500;
    controller->scoring.ComboCount = c.combo;
    // Cleared for each case, so that a flag left over from the previous one cannot pass for this
    // call's.
    controller->scoring.needUpdateStar = controller->scoring.needUpdateHUD = false;
    controller->GiveComboReward(c.drop, c.size);
    EXPECT_EQ(controller->scoring.CurrentScore - 500, c.points)
        << (c.drop ? "fall of " : "combo ") << (c.drop ? c.size : c.combo);
    EXPECT_TRUE(controller->scoring.needUpdateStar);
    EXPECT_TRUE(controller->scoring.needUpdateHUD);
  }
  controller->scoring.CurrentScore = 0;
  controller->GiveBubblePoint(10);
  EXPECT_EQ(controller->scoring.CurrentScore, 10);
}

TEST_F(ScoreTest, TheScoreStopsAtTheIntLimitInsteadOfWrapping) {
  OpenScreen(1);
  constexpr int kMax = std::numeric_limits<int>::max();
  // Row 14, column 2 is the rate per fallen bubble for the largest falls in the table; at its
  // maximum, a fall of 100000 goes far past the int range.
  GlobalData::PointReward.at(14, 2) = GlobalData::MAX_POINT_REWARD;
  const struct {
    const char* what;
    std::function<void()> pay;
  } cases[] = {
      {"a huge fall", [&] { controller->GiveComboReward(true, 100000); }},
      {"a long combo",
       [&] {
         controller->scoring.ComboCount = kMax;
         controller->GiveComboReward(false, 1);
       }},
      {"a bubble's points", [&] { controller->GiveBubblePoint(kMax); }},
  };
  for (const auto& c : cases) {
    // Each payment is made twice: first across the limit from 100 below it, then from the limit
    // itself.
    controller->scoring.CurrentScore = kMax - 100;
    c.pay();
    EXPECT_EQ(controller->scoring.CurrentScore, kMax) << c.what;
    c.pay();
    EXPECT_EQ(controller->scoring.CurrentScore, kMax) << c.what;
  }
  // The bar is full at 110 % of the last target, which no longer fits an int here. The right fill
  // is 1 / 1.1, about 0.909.
  controller->scoring.StarTargets = {kMax - 2, kMax - 1, kMax};
  controller->scoring.needUpdateStar = true;
  controller->UpdateHUD();
  EXPECT_GT(controller->parts.hud.Starbar->fillAmount, 0.9f);  // not wrapped to a negative divisor
}

TEST_F(ScoreTest, ABurstPaysItsComboAtOnceAndTenPerBubbleAsEachFinishes) {
  Play();
  // Clears the score so that the later sums belong to this burst alone.
  controller->scoring.CurrentScore = 0;
  // Colour 1 under (1, 0) and (2, 0) makes a group of three.
  Bubble* shot = MakeBubble(1, board->gameObject()->position() + board->CellPosition(1, -1));
  // The shot is placed straight into its cell, in row -1 just below the top row, and handed to the
  // board as a flying bubble, so no aiming or flight is needed.
  board->_flyingBubbles.emplace_back(shot);
  board->AddFlyingBubble(shot);
  Step();  // the processing pass
  EXPECT_EQ(controller->scoring.ComboCount, 1);
  EXPECT_EQ(controller->scoring.CurrentScore, ComboReward(1));
  // Three seconds let all three bubbles finish, each adding its 10: 100 + 30 = 130 in the end.
  Step(3 * 60);
  EXPECT_EQ(controller->scoring.CurrentScore, ComboReward(1) + 3 * 10);
  EXPECT_TRUE(controller->KillList.empty());
}

TEST_F(ScoreTest, EverySixthBurstingShotUpgradesTheLoadedBubble) {
  Play();
  std::set<int> upgrades;
  // Either upgrade may come up, so the run is repeated until both should have been seen. If they
  // were equally likely, twelve runs would miss one of them about once in 2048 times.
  for (int run = 0; run < 12; ++run) {
    // Colours 3 and 4 are not on the board. They can stand here because no frame is stepped in the
    // loop, and it is in a frame that the controller recolours the queue.
    controller->_loadedBubble->SetBubbleColor(3, false);
    controller->_waitingBubble->SetBubbleColor(4, false);
    arrow->UpdateDotColor(3);
    int atSix = 0;
    for (int k = 1; k <= 7; ++k) {
      controller->SetComboCount(k);
      const int id = controller->_loadedBubble->ID;
      if (k < 6) { ASSERT_EQ(id, 3) << "combo " << k; }
      if (k == 6) {
        ASSERT_TRUE(id == BubbleIds::kWild || id == BubbleIds::kBomb) << id;
        upgrades.insert(id);
        atSix = id;
      }
      if (k == 7) {
        EXPECT_EQ(id, atSix);  // the seventh changes nothing
      }
    }
    EXPECT_EQ(controller->_waitingBubble->ID, 4);
    // The guide keeps its colour.
    EXPECT_EQ(arrow->ArrowParts.front()->GetComponent<engine::SpriteRenderer>()->sprite.name(), "dot_03");
  }
  EXPECT_EQ(upgrades, (std::set<int>{BubbleIds::kWild, BubbleIds::kBomb}));

  // A shot that bursts nothing starts the count again; twelve upgrades again.
  controller->_loadedBubble->SetBubbleColor(3, false);
  // The value passed decides, not the number of calls: nine calls are made, but the 0 breaks the
  // run and it ends at 5.
  for (int k : {1, 2, 3, 0, 1, 2, 3, 4, 5}) controller->SetComboCount(k);
  EXPECT_EQ(controller->_loadedBubble->ID, 3);
  // Twelve is reached in one jump and still upgrades, being a multiple of six.
  controller->SetComboCount(12);
  EXPECT_NE(controller->_loadedBubble->ID, 3);
  // No loaded bubble: nothing to upgrade.
  controller->_loadedBubble = nullptr;
  // Eighteen would upgrade too; with no loaded bubble the count is still stored.
  controller->SetComboCount(18);
  EXPECT_EQ(controller->scoring.ComboCount, 18);
}

TEST_F(ScoreTest, LastRequiredSquirrelDropsTheWholeBoardInPuzzleMode) {
  Play();
  controller->scoring.RequiredSquirrel = 2;
  // Counted before the last squirrel arrives. No frame follows it, so the drop list is still
  // complete when the sizes are compared.
  const size_t onBoard = board->_bubbleList.size();
  controller->IncreaseSquirrel();
  EXPECT_EQ(controller->scoring.CurrentSquirrel, 1);
  EXPECT_TRUE(controller->DropList.empty());
  controller->IncreaseSquirrel();
  EXPECT_EQ(controller->scoring.CurrentSquirrel, 2);
  EXPECT_EQ(controller->DropList.size(), onBoard);
  controller->UpdateHUD();
  EXPECT_EQ(controller->parts.hud.txtCounter->text, "2/2");
}

TEST_F(ScoreTest, SquirrelsNeverDropTheBoardInEndlessMode) {
  Play();
  // The mode is switched only after the puzzle screen is ready, so the squirrel rule is tested on
  // a board that does have bubbles to drop.
  GlobalData::gameMode = GlobalData::ENDLESS_MODE;
  controller->scoring.RequiredSquirrel = -1;
  for (int i = 0; i < 3; ++i) controller->IncreaseSquirrel();
  EXPECT_EQ(controller->scoring.CurrentSquirrel, 3);
  EXPECT_TRUE(controller->DropList.empty());
}

TEST_F(ScoreTest, StarBarFillsTo110PercentInPuzzleAndPerStageInEndless) {
  OpenScreen(1);
  const struct {
    GlobalData::GameMode mode;
    int score, last, target;
    float fill;
  } cases[] = {
      {GlobalData::PUZZLE_MODE, 550, 0, 0, 0.5f},
      {GlobalData::PUZZLE_MODE, 1100, 0, 0, 1.f},
      {GlobalData::PUZZLE_MODE, 5000, 0, 0, 1.f},
      {GlobalData::ENDLESS_MODE, 300000, 200000, 400000, 0.5f},
      {GlobalData::ENDLESS_MODE, 450000, 200000, 400000, 1.f},
      {GlobalData::ENDLESS_MODE, 200000, 200000, 200000, 0.f},
  };
  // Puzzle fill is score / 1100, so 550 gives 0.5. Endless fill is measured from the last score to
  // the target: (300000 - 200000) / 200000 = 0.5. Equal ends leave no span to divide by and give
  // 0.
  controller->scoring.StarTargets = {300, 600, 1000};
  for (const auto& c : cases) {
    GlobalData::gameMode = c.mode;
    controller->scoring.CurrentScore = c.score;
    controller->scoring.EndlessLastScore = c.last;
    controller->scoring.EndlessTargetScore = c.target;
    // UpdateHUD redraws the bar on this flag and clears it, so each case must set it again.
    controller->scoring.needUpdateStar = true;
    controller->UpdateHUD();
    EXPECT_NEAR(controller->parts.hud.Starbar->fillAmount, c.fill, 1e-6) << c.score;
    EXPECT_FALSE(controller->scoring.needUpdateStar);
  }
}

TEST_F(ScoreTest, EachBubbleIsHandedOverOnceIntoOneList) {
  Play();
  Bubble* a = board->GetBubbleAtGrid(1, 0);
  Bubble* b = board->GetBubbleAtGrid(2, 0);
  // The first list a bubble enters keeps it: a is refused a second time and by the drop list, b by
  // the kill list.
  controller->AddBubbleToKillList(a);
  controller->AddBubbleToKillList(a);
  controller->AddBubbleToDropList(a);
  controller->AddBubbleToDropList(b);
  controller->AddBubbleToKillList(b);
  ASSERT_EQ(controller->KillList.size(), 1u);
  ASSERT_EQ(controller->DropList.size(), 1u);
  Step();  // the next per-frame step hands them to their sequences
  EXPECT_TRUE(controller->KillList.empty());
  EXPECT_TRUE(controller->DropList.empty());
  EXPECT_TRUE(a->markedToKill);
  EXPECT_TRUE(b->markedToKill);
  EXPECT_EQ(b->gameObject()->parent(), nullptr);  // a fall leaves the board
}

TEST_F(ScoreTest, PenaltyTakesAShotButNeverGoesBelowZero) {
  Play();
  // An offset in the template shows that the text takes the template's place under its root.
  controller->parts.subBubbleTextPrefab.position = {0, 0.3f, 0};
  const std::pair<int, int> cases[] = {{5, 4}, {1, 0}, {0, 0}};
  for (const auto& [before, after] : cases) {
    // The new text is appended, so the old child count is also its index. It appears even when
    // there is no shot left to take.
    const int texts = controller->parts.subTextRoot->childCount();
    controller->scoring.RemainBubbleShoot = before;
    controller->ReduceShootTrigger();
    EXPECT_EQ(controller->scoring.RemainBubbleShoot, after);
    EXPECT_EQ(controller->parts.subTextRoot->childCount(), texts + 1);
    EXPECT_EQ(controller->parts.subTextRoot->GetChild(texts)->localPosition, (engine::Vec3{0, 0.3f, 0}));
    // The two queue bubbles stay and still count.
    EXPECT_EQ(controller->parts.hud.txtRemain->text, std::to_string(after + 2));
  }
}

TEST_F(ScoreTest, HasAnyChanceWhileABubbleFliesOrWaits) {
  Play();
  // Kept aside because the cases set the controller's own references to null and need them back.
  engine::Ref<Bubble> loaded = controller->_loadedBubble;
  engine::Ref<Bubble> waiting = controller->_waitingBubble;
  Bubble* flying = MakeBubble(2, {0, 0, 0});
  const struct {
    bool loaded, waiting, flying;
    bool chance;
  } cases[] = {
      {true, true, false, true},  {true, false, false, true},   {false, true, false, true},
      {false, false, true, true}, {false, false, false, false},
  };
  for (const auto& c : cases) {
    controller->_loadedBubble = c.loaded ? loaded : nullptr;
    controller->_waitingBubble = c.waiting ? waiting : nullptr;
    board->_flyingBubbles.clear();
    if (c.flying) board->_flyingBubbles.emplace_back(flying);
    EXPECT_EQ(controller->HasAnyChance(), c.chance);
  }
  // A flight list that only names destroyed bubbles gives no chance.
  board->_flyingBubbles = {flying};
  engine::Destroy(flying->gameObject());
  // After this frame the list still has one entry, but it names a dead bubble. The size of the
  // list alone would wrongly promise another chance.
  Step();
  controller->_loadedBubble = controller->_waitingBubble = nullptr;
  EXPECT_FALSE(controller->HasAnyChance());
}

}  // namespace
}  // namespace gameplaytest
