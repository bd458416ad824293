// SPDX-License-Identifier: MIT
// The character panel: buying and choosing with the saved wallet, the owned markers, the
// chosen character on the game screen, the sign for a character too dear, and the wallet's
// count-up.
#include <gtest/gtest.h>

#include "data/GlobalData.h"
#include "data/PlayerPrefsX.h"
#include "data/SavedRecords.h"
#include "engine/platform/Prefs.h"
#include "engine/render/UIRect.h"
#include "engine/render/UIText.h"
#include "gameplay/GameplayController.h"
#include "menus/GemsController.h"
#include "tests/menus/MenuFixture.h"
#include "tests/support/GameScreen.h"
#include "tests/support/ScreenInput.h"

namespace menutest {
namespace {

// Seeds the saved records, brings up the home screen through OpenPanel and presses buttons by
// name, then compares what was saved with what the panel shows. Order matters: ownership and the
// chosen character are written before OpenPanel, which saves the gem count itself and only then
// opens the screen. OpenPanel can return null, so each test asserts on the pointer before reading
// through it. The purchase outcomes share one parameterised body, and the plain tests cover what
// does not fit that table.
class CharacterPanelTest : public MenuTest {
 protected:
  GemsController* OpenPanel(int gems) {
    engine::Prefs::SetInt(SavedRecords::kGem, gems);
    // With the tables already loaded the home screen takes its return-visit path, so the loading
    // bar climbs without the first start's wait.
    GlobalData::LoadLevelData();
    Open("HomeScene");
    UntilMenuShown();
    // EXPECT rather than ASSERT, because a gtest ASSERT returns no value and cannot stand in a
    // function that returns a pointer.
    EXPECT_TRUE(Press("Store"));
    Step(30);
    // Hidden objects are searched too, and a controller counts only if its gemStore is set, since
    // the tests read the panel through it.
    for (GemsController* g : engine().FindObjectsOfType<GemsController>(true))
      if (g->gemStore) return g;
    return nullptr;
  }
};

// The fields up to character set the scene; those after it are the expected results.
struct PurchaseCase {
  const char* name;
  int gems;
  bool ownedBefore;
  int character;
  int gemsAfter;
  bool owned;
  int select;
  bool panelOpen;
};

// gtest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const PurchaseCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds only the parameter, as the fixture already brings its own gtest base.
class CharacterPurchaseTest : public CharacterPanelTest, public ::testing::WithParamInterface<PurchaseCase> {};

TEST_P(CharacterPurchaseTest, BuyingAndChoosingFollowTheSavedWallet) {
  const PurchaseCase& c = GetParam();
  if (c.ownedBefore) PlayerPrefsX::SetBool(SavedRecords::CharacterKey(c.character), true);
  // No case presses character 7, so finding 7 afterwards proves that a refused purchase left the
  // choice alone.
  engine::Prefs::SetInt(SavedRecords::kSelect, 7);  // whatever was chosen before
  GemsController* gems = OpenPanel(c.gems);
  ASSERT_NE(gems, nullptr);
  ASSERT_TRUE(Press("select_Character" + std::to_string(c.character)));
  Step(30);
  EXPECT_EQ(GemsController::_gem(), c.gemsAfter);
  // The default of -1 keeps a missing record from passing as an empty wallet, which two cases
  // expect.
  EXPECT_EQ(engine::Prefs::GetInt(SavedRecords::kGem, -1), c.gemsAfter);
  if (c.character > 0) {
    EXPECT_EQ(SavedRecords::OwnsCharacter(c.character), c.owned);
    // Comparing two bools checks both directions: an owned character must show the Purchase text
    // and an unowned one must not.
    EXPECT_EQ(gems->PriceLabel(c.character)->text == gems->Purchase, c.owned);
  }
  EXPECT_EQ(engine::Prefs::GetInt(SavedRecords::kSelect, -1), c.select);
  EXPECT_EQ(gems->gemStore->activeSelf(), c.panelOpen);
}

// The price is 10000: a wallet of exactly that ends at 0, while 9999 buys nothing, keeps choice 7
// and leaves the panel open.
INSTANTIATE_TEST_SUITE_P(Wallets, CharacterPurchaseTest,
                         ::testing::Values(PurchaseCase{"ExactlyThePrice", 10000, false, 3, 0, true, 3, false},
                                           PurchaseCase{"OneGemShort", 9999, false, 3, 9999, false, 7, true},
                                           PurchaseCase{"AnOwnedOneCostsNothing", 500, true, 3, 500, true, 3, false},
                                           PurchaseCase{"TheFirstIsAlwaysFree", 0, false, 0, 0, true, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CharacterPanelTest, ACharacterTooDearShakesItsPriceAndSoundsSoftly) {
  GemsController* gems = OpenPanel(9999);
  ASSERT_NE(gems, nullptr);
  auto* rect = gems->PriceLabel(5)->gameObject()->GetComponent<engine::UIRect>();
  const float rest = rect->anchoredPosition.x;
  ASSERT_TRUE(Press("select_Character5"));
  // Keeps the largest offset over ten frames, since a single frame could catch the label near its
  // resting place.
  float moved = 0;
  for (int f = 0; f < 10; ++f) {
    Step();
    moved = std::max(moved, std::abs(rect->anchoredPosition.x - rest));
  }
  EXPECT_GT(moved, 1.f);
  Step(30);
  EXPECT_FLOAT_EQ(rect->anchoredPosition.x, rest);
  EXPECT_FALSE(testing_support::Plays(engine(), "sfxDenied").empty());
  EXPECT_EQ(gems->PriceLabel(5)->text, "10000");
}

TEST_F(CharacterPanelTest, OwnedMarkersAndTheChoiceHoldAfterARestart) {
  PlayerPrefsX::SetBool(SavedRecords::CharacterKey(2), true);
  PlayerPrefsX::SetBool(SavedRecords::CharacterKey(9), true);
  // Choosing 9 rather than 0 shows that the mark follows the saved record and not a default.
  engine::Prefs::SetInt(SavedRecords::kSelect, 9);
  GemsController* gems = OpenPanel(0);
  ASSERT_NE(gems, nullptr);
  for (int k = 1; k <= 9; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(gems->PriceLabel(k)->text, (k == 2 || k == 9) ? "Purchased!" : "10000");
  }
  EXPECT_EQ(gems->selectionValue, 9);
  EXPECT_TRUE(gems->chosenMarks[9]->activeSelf());
  EXPECT_FALSE(gems->chosenMarks[0]->activeSelf());
}

TEST_F(CharacterPanelTest, TheChosenCharacterThrowsOnTheGameScreen) {
  GemsController* gems = OpenPanel(20000);
  ASSERT_NE(gems, nullptr);
  ASSERT_TRUE(Press("select_Character4"));
  Step(5);
  testing_support::OpenGameScreen(engine(), 1, GlobalData::GameMode::PUZZLE_MODE);
  Step(5);
  GameplayController* gc = GameplayController::Find();
  ASSERT_NE(gc, nullptr);
  ASSERT_NE(gc->PlayerDuck.get(), nullptr);
  EXPECT_TRUE(gc->PlayerDuck->activeSelf());
  EXPECT_FALSE(gc->PlayerSquirrel->activeSelf());
}

TEST_F(CharacterPanelTest, AWalletThatGrewCountsUpOnTheHomeScreen) {
  GemsController* gems = OpenPanel(100);
  ASSERT_NE(gems, nullptr);
  EXPECT_EQ(gems->text->text, "100");
  engine::Prefs::SetInt(SavedRecords::kGem, 400);  // a win paid 300 while the screen was away
  Open("HomeScene");
  Step();
  GemsController* again = nullptr;
  // Searched again because the earlier pointer belongs to the previous opening of the screen.
  for (GemsController* g : engine().FindObjectsOfType<GemsController>(true))
    if (g->gemStore) again = g;
  ASSERT_NE(again, nullptr);
  // One frame in, the shown number must still lie from 100 up to, but not including, 400.
  EXPECT_LT(again->shownGems(), 400);
  EXPECT_GE(again->shownGems(), 100);
  Step(60);
  EXPECT_EQ(again->text->text, "400");
  EXPECT_EQ(GemsController::_gem(), 400);
}

}  // namespace
}  // namespace menutest
