// SPDX-License-Identifier: MIT
// The bubble cards: which kind an id shows, the level's new kinds introduced once before play
// (the opening waiting for them), and none at all in runs that play on without cards.
#include <gtest/gtest.h>

#include "data/BubbleKinds.h"
#include "data/PlayerPrefs.h"
#include "data/SavedRecords.h"
#include "engine/core/Engine.h"
#include "engine/render/UIText.h"
#include "gameplay/BubbleIntro.h"
#include "menus/BubbleCards.h"
#include "tests/gameplay/GameScreenFixture.h"

namespace gameplaytest {
namespace {

using namespace BubbleKinds;

TEST(BubbleKindsTest, EachIdShowsItsKindAndPlainBubblesNone) {
  const struct {
    int id;
    int kind;
  } cases[] = {{3, -1},         {301, -1},       {18, -1},   {0, -1},         {13, kIron},   {14, kThunder},
               {15, kAnchor},   {17, kPlasma},   {19, kWild}, {20, kBomb},     {3001, kChanging},
               {3010, kChanging}, {3011, -1},    {104, kFrozen}, {1004, kFrozen}, {203, kBlank}, {1103, -1},
               {1304, -1}};
  for (const auto& c : cases) EXPECT_EQ(KindOfId(c.id), c.kind) << "id " << c.id;
  EXPECT_EQ(KindsIn({{0, 0, 104}, {1, 0, 13}, {2, 0, 104}, {3, 0, 301}}), Bit(kFrozen) | Bit(kIron));
}

class BubbleIntroTest : public GameScreenTest {
 protected:
  void SetUp() override {
    GameScreenTest::SetUp();
    // Frozen and iron in the top row.
    WriteLevel(3, true, {"1 1 2 2 104 13 1 2 1 2 1", ". 1 2 1 2 1 2 1 2 1", "1 2 1 2 1 2 1 2 1 2 1"});
  }
  void TearDown() override {
    BubbleIntro::enabled = false;
    GameScreenTest::TearDown();
  }
  BubbleCards* Cards() const {
    const BubbleIntro* intro = engine_->get().FindObjectOfType<BubbleIntro>();
    return intro ? intro->cards.get() : nullptr;
  }
};

TEST_F(BubbleIntroTest, ALevelsNewKindsAreShownOnceAndTheOpeningWaitsForThem) {
  BubbleIntro::enabled = true;
  OpenScreen(3);
  BubbleCards* cards = Cards();
  ASSERT_NE(cards, nullptr);
  Step(120);
  ASSERT_TRUE(cards->showing());
  EXPECT_EQ(cards->shownKind(), kFrozen);
  EXPECT_EQ(cards->txtName->text, "Frozen bubble");
  EXPECT_FALSE(controller->allLoadingDone) << "the opening must wait for the cards";
  EXPECT_TRUE(BubbleIntro::Waiting());

  cards->Main();
  EXPECT_EQ(cards->shownKind(), kIron);
  EXPECT_EQ(SavedRecords::KindsIntroduced(), Bit(kFrozen)) << "each card is kept as it is dismissed";
  BackKey();  // back dismisses the last card as its button does
  Step();
  EXPECT_FALSE(cards->showing());
  EXPECT_EQ(SavedRecords::KindsIntroduced(), Bit(kFrozen) | Bit(kIron));
  RunOpening();
  EXPECT_TRUE(controller->gameStarted);

  // Met once: the next game of the level starts straight away.
  OpenScreen(3);
  Step(2);
  EXPECT_FALSE(Cards()->showing());
  RunOpening();
  EXPECT_TRUE(controller->gameStarted);
}

TEST_F(BubbleIntroTest, TheFirstComboBubbleLoadedPausesPlayOnItsCardOnce) {
  BubbleIntro::enabled = true;
  // Level 3's kinds already met: only the combo's bubble is new.
  SavedRecords::RecordKindIntroduced(kFrozen);
  SavedRecords::RecordKindIntroduced(kIron);
  OpenScreen(3);
  StartPlay();
  WaitForLoadedBubble();
  BubbleCards* cards = Cards();
  ASSERT_FALSE(cards->showing());
  controller->SetComboCount(6);  // the sixth bursting shot in a row loads a wild or a bomb
  const int kind = KindOfId(controller->_loadedBubble->ID);
  ASSERT_TRUE(kind == kWild || kind == kBomb);
  Step();
  ASSERT_TRUE(cards->showing());
  EXPECT_EQ(cards->shownKind(), kind);
  EXPECT_TRUE(controller->gamePaused) << "play waits behind the card";
  cards->Main();
  EXPECT_FALSE(controller->gamePaused);
  EXPECT_TRUE(SavedRecords::KindsIntroduced() & Bit(kind));
  Step(10);
  EXPECT_FALSE(cards->showing()) << "a kind met is not shown again";
}

TEST_F(BubbleIntroTest, RunsWithoutCardsNeitherShowNorReadOrWriteThem) {
  OpenScreen(3);
  Step(2);
  EXPECT_FALSE(Cards()->showing());
  RunOpening();
  EXPECT_TRUE(controller->gameStarted);
  EXPECT_FALSE(Utilities::PlayerPrefs::HasKey(SavedRecords::kKindsIntroduced));
}

}  // namespace
}  // namespace gameplaytest
