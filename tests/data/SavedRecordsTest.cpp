// SPDX-License-Identifier: MIT
// The saved-record catalogue: first-run defaults, the victory, buying and menu steps, and
// what reaches the files.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "data/PlayerPrefs.h"
#include "data/PlayerPrefsX.h"
#include "data/SavedRecords.h"
#include "engine/platform/Prefs.h"
#include "tests/data/DataTestEnv.h"

namespace {

using Utilities::PlayerPrefs;

// Reload() drops what is held in memory, so an assertion after it checks what reached the file,
// while one before it may only see memory. Gems, ownership and selection are read through
// engine::Prefs instead, a separate store from the text in PlayerPrefs.txt.
class SavedRecordsTest : public datatest::DataTestEnv {
 protected:
  // Scores for one, two and three stars. With these, 2500 earns two stars and 3000 earns three.
  static constexpr std::array<int, 3> kTargets = {1000, 2000, 3000};
  std::string PlainText() const { return ReadDataFile("PlayerPrefs.txt"); }
};

TEST_F(SavedRecordsTest, FirstRunDefaults) {
  EXPECT_TRUE(SavedRecords::IsLevelPlayable(1));
  // Besides checking that the levels are locked, each read leaves a LevelUnlocked key behind, and
  // the HasKey checks below depend on that.
  for (int n = 2; n <= 50; ++n) EXPECT_FALSE(SavedRecords::IsLevelPlayable(n)) << n;
  EXPECT_EQ(SavedRecords::LevelStars(3), 0);
  EXPECT_EQ(SavedRecords::StoredGems(), 0);
  EXPECT_TRUE(SavedRecords::IsAudioEnabled());
  EXPECT_EQ(SavedRecords::SelectedCharacter(), 0);
  EXPECT_FALSE(SavedRecords::OwnsCharacter(1));
  // The reads stored their defaults; they reach the file with the next flush.
  EXPECT_TRUE(PlayerPrefs::HasKey("LevelUnlocked-1"));
  EXPECT_TRUE(PlayerPrefs::HasKey("LevelUnlocked-50"));
  // Storing a default changes memory only, so no file may exist until something flushes.
  EXPECT_FALSE(DataFileExists("PlayerPrefs.txt"));
  // The button press flushes the whole store, not just its own key. That is why the default for
  // level 50 survives the Reload() although the press was for level 1.
  SavedRecords::RecordLevelButtonPress(1);
  Reload();
  EXPECT_TRUE(PlayerPrefs::HasKey("LevelUnlocked-50"));
  EXPECT_EQ(PlayerPrefs::GetInt("LastVisitedLevel"), 1);
}

TEST_F(SavedRecordsTest, StarsAtTheThresholds) {
  EXPECT_EQ(SavedRecords::StarsForScore(3000, 2000, 3000), 3);
  // Each threshold is tested at its exact value and one point below, which pins the comparison as
  // "at least": 3000 gives three stars, 2999 only two.
  EXPECT_EQ(SavedRecords::StarsForScore(2999, 2000, 3000), 2);
  EXPECT_EQ(SavedRecords::StarsForScore(2000, 2000, 3000), 2);
  EXPECT_EQ(SavedRecords::StarsForScore(1999, 2000, 3000), 1);
  EXPECT_EQ(SavedRecords::StarsForScore(0, 2000, 3000), 1);  // below one star: still one
  EXPECT_EQ(SavedRecords::GemsForStars(1), 100);
  EXPECT_EQ(SavedRecords::GemsForStars(2), 300);
  EXPECT_EQ(SavedRecords::GemsForStars(3), 500);
}

TEST_F(SavedRecordsTest, FirstWinThenAWeakerReplay) {
  // The wallet starts above zero to show that a victory adds to it: 40 plus 300 for two stars
  // makes 340.
  engine::Prefs::SetInt("gem", 40);
  SavedRecords::PuzzleVictory first = SavedRecords::RecordPuzzleVictory(7, 2500, kTargets);
  EXPECT_EQ(first.stars, 2);
  EXPECT_EQ(first.gems, 300);
  EXPECT_EQ(first.wallet, 340);
  EXPECT_EQ(first.bestScore, 2500);
  EXPECT_EQ(first.unlockedLevel, 8);
  EXPECT_EQ(engine::Prefs::GetInt("gem"), 340);
  // Flushed: the file alone holds the records.
  EXPECT_EQ(PlainText(),
            "LevelHighScore-7 : 2500 : System.Int32 ; LevelStar-7 : 2 : System.Int32 ; "
            "LevelUnlocked-8 : True : System.Boolean");

  // Reloading first makes the replay compare itself with the records from the file, not with
  // values left in memory by the first win.
  Reload();
  // The result mixes two views: stars describes this play, while bestScore is the stored record. A
  // score of 1200 gives one star and 100 gems, so the wallet goes from 340 to 440, yet the saved
  // two stars and 2500 points must stay.
  SavedRecords::PuzzleVictory replay = SavedRecords::RecordPuzzleVictory(7, 1200, kTargets);
  EXPECT_EQ(replay.stars, 1);
  EXPECT_EQ(replay.wallet, 440);  // the stars just won still pay
  EXPECT_EQ(replay.bestScore, 2500);
  Reload();
  EXPECT_EQ(SavedRecords::LevelStars(7), 2);
  EXPECT_EQ(SavedRecords::LevelHighScore(7), 2500);
  EXPECT_TRUE(SavedRecords::IsLevelUnlocked(8));
  EXPECT_EQ(SavedRecords::StoredGems(), 440);

  // A better replay raises both.
  SavedRecords::RecordPuzzleVictory(7, 3000, kTargets);
  Reload();
  EXPECT_EQ(SavedRecords::LevelStars(7), 3);
  EXPECT_EQ(SavedRecords::LevelHighScore(7), 3000);
  // Three stars pay the full 500 again, not just the difference from the earlier two: 440 + 500 =
  // 940.
  EXPECT_EQ(SavedRecords::StoredGems(), 940);
}

TEST_F(SavedRecordsTest, LevelFiftyUnlocksNothing) {
  SavedRecords::PuzzleVictory r = SavedRecords::RecordPuzzleVictory(50, 3100, kTargets);
  // Level 50 is the last one, so -1 stands for "nothing unlocked" and no key for a level 51 may be
  // created. Stars and score are recorded as for other levels.
  EXPECT_EQ(r.unlockedLevel, -1);
  EXPECT_EQ(r.stars, 3);
  Reload();
  EXPECT_FALSE(PlayerPrefs::HasKey("LevelUnlocked-51"));
  EXPECT_EQ(PlayerPrefs::GetInt("LevelStar-50"), 3);
  EXPECT_EQ(PlayerPrefs::GetInt("LevelHighScore-50"), 3100);
}

TEST_F(SavedRecordsTest, EndlessBestIsFlushedAndPaysOneGemOnlyWhenNew) {
  engine::Prefs::SetInt("gem", 10);
  // A new best pays a single gem whatever the score, so the wallet goes from 10 to 11.
  SavedRecords::EndlessVictory first = SavedRecords::RecordEndlessVictory(200400);
  EXPECT_TRUE(first.newBest);
  EXPECT_EQ(first.wallet, 11);
  EXPECT_EQ(engine::Prefs::GetInt("gem"), 11);
  Reload();  // as if the program ended right after the victory
  EXPECT_EQ(SavedRecords::EndlessHighScore(), 200400);

  // A lower score must leave both stores alone: no gem is paid, and the result still reports the
  // standing best of 200400.
  SavedRecords::EndlessVictory lower = SavedRecords::RecordEndlessVictory(200100);
  EXPECT_FALSE(lower.newBest);
  EXPECT_EQ(lower.wallet, 11);
  EXPECT_EQ(lower.bestScore, 200400);
  EXPECT_EQ(engine::Prefs::GetInt("gem"), 11);
  Reload();
  EXPECT_EQ(PlayerPrefs::GetInt("EndlessHighScore"), 200400);

  // An equal score is no new best.
  EXPECT_FALSE(SavedRecords::RecordEndlessVictory(200400).newBest);
}

TEST_F(SavedRecordsTest, BuyingNeedsTenThousandStoredGems) {
  // One gem short of the price. A refused purchase must change nothing: wallet, selection and
  // ownership are all checked.
  engine::Prefs::SetInt("gem", 9999);
  SavedRecords::CharacterChoice poor = SavedRecords::BuyAndChooseCharacter(3);
  EXPECT_FALSE(poor.bought);
  EXPECT_FALSE(poor.selected);
  EXPECT_EQ(poor.wallet, 9999);
  EXPECT_EQ(engine::Prefs::GetInt("select"), 0);
  EXPECT_FALSE(SavedRecords::OwnsCharacter(3));

  // Exactly the price is enough and leaves an empty wallet, so the limit is inclusive.
  engine::Prefs::SetInt("gem", 10000);
  SavedRecords::CharacterChoice bought = SavedRecords::BuyAndChooseCharacter(3);
  EXPECT_TRUE(bought.bought);
  EXPECT_TRUE(bought.selected);
  EXPECT_EQ(bought.wallet, 0);
  EXPECT_EQ(engine::Prefs::GetInt("gem"), 0);
  EXPECT_EQ(engine::Prefs::GetInt("character3"), 1);
  EXPECT_EQ(engine::Prefs::GetInt("select"), 3);

  // Owned: chosen again for free. The default character needs no test.
  SavedRecords::ChooseDefaultCharacter();
  EXPECT_EQ(engine::Prefs::GetInt("select"), 0);
  SavedRecords::CharacterChoice again = SavedRecords::BuyAndChooseCharacter(3);
  // bought tells a purchase from a plain selection. The wallet is at 0 here, so this choice could
  // not succeed if an owned character were charged for again.
  EXPECT_FALSE(again.bought);
  EXPECT_TRUE(again.selected);
  EXPECT_EQ(engine::Prefs::GetInt("select"), 3);
  EXPECT_TRUE(SavedRecords::BuyAndChooseCharacter(0).selected);
  EXPECT_EQ(engine::Prefs::GetInt("select"), 0);
}

TEST_F(SavedRecordsTest, AmountsNearTheIntLimitStopThereAndNeverTurnNegative) {
  constexpr int kMax = std::numeric_limits<int>::max();
  constexpr std::int64_t kMax64 = std::numeric_limits<std::int64_t>::max();
  // The wallet is kept in 64 bits: above the int limit it goes on growing, never wrapping.
  engine::Prefs::SetInt("gem", kMax - 10);
  // Three stars pay 500, so kMax - 10 + 500 gives kMax + 490, a sum that a 32-bit int could not
  // hold.
  EXPECT_EQ(SavedRecords::RecordPuzzleVictory(1, 3000, kTargets).wallet, std::int64_t{kMax} + 490);
  EXPECT_EQ(engine::Prefs::GetLong("gem"), std::int64_t{kMax} + 490);
  EXPECT_EQ(engine::Prefs::GetInt("gem"), kMax);  // an int reader sees it clamped
  engine::Prefs::SetLong("gem", kMax64);
  // A first endless score of 5 is a new best and pays one gem. Added to a full 64-bit wallet that
  // would overflow, so the amount has to stay at the top value.
  EXPECT_EQ(SavedRecords::RecordEndlessVictory(5).wallet, kMax64);  // and stops at its top
  EXPECT_EQ(engine::Prefs::GetLong("gem"), kMax64);
  // A wallet stored negative by an older build: the next payment stores what is owed, from 0.
  engine::Prefs::SetInt("gem", -50);
  EXPECT_EQ(SavedRecords::Wallet(), 0);
  // The debt is dropped before paying: -50 counts as 0 and the result is 500, not 450.
  EXPECT_EQ(SavedRecords::RecordPuzzleVictory(2, 3000, kTargets).wallet, 500);
  // A negative score (never made by play) is not stored as a best.
  EXPECT_EQ(SavedRecords::RecordPuzzleVictory(4, -7, kTargets).bestScore, 0);
  Reload();
  EXPECT_EQ(PlayerPrefs::GetInt("LevelHighScore-4"), 0);
}

TEST_F(SavedRecordsTest, ValuesAreClampedOnTheWayIn) {
  // The bad values are written straight through PlayerPrefs, past the recording functions, to show
  // that the getters do the clamping: stars into 0 to 3, scores and wallet to at least 0.
  PlayerPrefs::SetInt("LevelStar-1", std::numeric_limits<int>::max());
  PlayerPrefs::SetInt("LevelStar-2", -4);
  PlayerPrefs::SetInt("LevelHighScore-1", -100);
  PlayerPrefs::SetInt("EndlessHighScore", std::numeric_limits<int>::min());
  EXPECT_EQ(SavedRecords::LevelStars(1), 3);
  EXPECT_EQ(SavedRecords::LevelStars(2), 0);
  EXPECT_EQ(SavedRecords::LevelHighScore(1), 0);
  EXPECT_EQ(SavedRecords::EndlessHighScore(), 0);
  engine::Prefs::SetLong("gem", -5);
  EXPECT_EQ(SavedRecords::Wallet(), 0);
}

TEST_F(SavedRecordsTest, EngineBooleansAreExactlyOne) {
  // PlayerPrefsX keeps a boolean as an integer in engine::Prefs, so both interfaces must agree on
  // the same key.
  PlayerPrefsX::SetBool("character4", true);
  EXPECT_EQ(engine::Prefs::GetInt("character4"), 1);
  EXPECT_TRUE(PlayerPrefsX::GetBool("character4"));
  PlayerPrefsX::SetBool("character4", false);
  EXPECT_EQ(engine::Prefs::GetInt("character4"), 0);
  // Only the value 1 means true. A stored 2 is not ownership, so a test for "not zero" would be
  // wrong here.
  engine::Prefs::SetInt("character5", 2);
  EXPECT_FALSE(SavedRecords::OwnsCharacter(5));
  EXPECT_FALSE(PlayerPrefsX::GetBool("never-set"));
}

TEST_F(SavedRecordsTest, SoundSettingIsFlushed) {
  // False is used because the default is true: if the setting were not flushed, the read after
  // Reload() would return true and the test would fail.
  SavedRecords::RecordSoundSetting(false);
  Reload();
  EXPECT_FALSE(SavedRecords::IsAudioEnabled());
  EXPECT_EQ(PlainText(), "AudioEnable : False : System.Boolean");
}

}  // namespace
