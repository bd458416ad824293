// SPDX-License-Identifier: MIT
// The points shown where bursts and falls happen: the number is what the bubbles pay in the
// end, it stands over them, rises, fades and goes; longer runs of bursts show it larger.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/TextMesh.h"
#include "gameplay/BurstPointsPopup.h"
#include "tests/gameplay/GameScreenFixture.h"

namespace gameplaytest {
namespace {

class BurstPointsTest : public GameScreenTest {
 protected:
  void SetUp() override {
    GameScreenTest::SetUp();
    WriteLevel(1, true, {". 1 1 2 2 1 1 2 2 1 1"});
    OpenScreen(1);
    StartPlay();
    WaitForLoadedBubble();
    popup = engine_->get().FindObjectOfType<BurstPointsPopup>();
    ASSERT_NE(popup, nullptr);
  }
  BurstPointsPopup* popup = nullptr;
};

TEST_F(BurstPointsTest, ABurstShowsWhatItPaysOverItsBubblesThenRisesFadesAndGoes) {
  controller->scoring.CurrentScore = 0;
  const engine::Vec3 cell = board->gameObject()->position() + board->CellPosition(1, -1);
  Bubble* shot = MakeBubble(1, cell);
  board->_flyingBubbles.emplace_back(shot);
  board->AddFlyingBubble(shot);
  Step(2);  // the pass, then the controller starts the bursts
  ASSERT_EQ(popup->Shown().size(), 1u);
  engine::TextMesh* text = popup->Shown().front();
  const engine::Vec3 at = text->gameObject()->position();
  const std::string said = text->text;
  // Over the three: the shot and its two neighbours in row 0.
  EXPECT_NEAR(at.y, (cell.y + 2 * board->gameObject()->position().y) / 3, 0.05f);
  EXPECT_NEAR(at.x, cell.x, 0.3f);

  Step(30);
  EXPECT_GT(text->gameObject()->position().y, at.y + 0.2f) << "it rises";
  EXPECT_LT(text->color.a, 1.f) << "and fades";
  Step(3 * 60);
  EXPECT_TRUE(popup->Shown().empty()) << "and goes";
  // What it said is what the burst paid once every bubble finished.
  EXPECT_EQ(controller->scoring.CurrentScore, ComboReward(1) + 3 * 10);
  EXPECT_EQ(said, "+" + std::to_string(controller->scoring.CurrentScore));
}

TEST_F(BurstPointsTest, AFallShowsItsOwnPointsAndALongerRunOfBurstsShowsLarger) {
  auto& list = *board->getBubbleList();
  ASSERT_GE(list.size(), 2u);
  controller->GiveComboReward(true, 2);
  controller->AddBubbleToDropList(list[0].get());
  controller->AddBubbleToDropList(list[1].get());
  Step();
  ASSERT_EQ(popup->Shown().size(), 1u);
  EXPECT_EQ(popup->Shown().front()->text, "+" + std::to_string(2 * FallReward(2) + 2 * 10));

  const struct {
    int combo;
    bool fall;
  } kinds[] = {{1, false}, {3, false}, {6, false}, {20, false}, {0, true}};
  float last = 0;
  for (const auto& k : kinds) {
    popup->Show({{0, 0, 0}, 100, k.combo, k.fall});
    const float size = popup->Shown().back()->fontSize;
    if (!k.fall) {
      if (k.combo == 20) EXPECT_EQ(size, last) << "growth stops after a few steps";
      else EXPECT_GT(size, last) << "combo " << k.combo;
    }
    last = size;
  }
  popup->Show({{0, 0, 0}, 0, 1, false});
  EXPECT_EQ(popup->Shown().size(), 6u) << "nothing paid, nothing shown";
}

}  // namespace
}  // namespace gameplaytest
